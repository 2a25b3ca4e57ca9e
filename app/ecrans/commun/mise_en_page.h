#pragma once

#include <QMetaType>
#include <QSizeF>

class QWidget;

// The window-size class that decides between the narrow and the wide layouts.
enum class Largeur { compacte, moyenne, grande };

namespace mise_en_page {

// From a logical window size: height below 480 is compact whatever the width; otherwise
// from 1200 wide it is large, from 600 medium, else compact.
Largeur largeurPour(QSizeF taille);
// The class of the window that shows the view.
Largeur largeurFenetre(const QWidget* vue);
// "Largeur." followed by the value's name.
const char* texte(Largeur largeur);

// Shows the view as a new page on the nearest navigator of `contexte`, or on the root
// navigator when `racine` is true; returns at once without waiting for the page to close.
void ouvrirFiche(const QWidget* contexte, QWidget* fiche, bool racine = false);

} // namespace mise_en_page
