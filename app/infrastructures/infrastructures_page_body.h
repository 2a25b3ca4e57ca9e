#pragma once

#include <QIcon>

class Infrastructure;
class Lieu;
class QWidget;

// What the facility lists, the facility search and the wide facility browser share.
namespace infrastructures_page_body {

// The size the facility icon is drawn at in a row, in logical pixels.
inline constexpr int tailleIcone = 30;

// The leading icon of a facility row, the same for every facility: the hospital symbol in
// green.
QIcon iconeInfrastructure(const Lieu& infrastructure);

// Opens the facility's details page on the root navigator of contexte, above the whole
// facilities page and its bottom bar; returns at once.
void ouvrirInfrastructure(const QWidget* contexte, const Infrastructure& infrastructure);

} // namespace infrastructures_page_body
