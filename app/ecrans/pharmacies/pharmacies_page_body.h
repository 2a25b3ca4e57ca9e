#pragma once

#include "donnees/pharmacies/pharma_gardes_bloc.h"
#include "donnees/pharmacies/pharmacies_bloc.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QIcon>
#include <QString>
#include <optional>

class Lieu;
class Pharmacie;
class QWidget;

// What the pharmacy screens share: the row icon, opening a pharmacy's details, the town an
// on-duty pharmacy is listed under, today's on-duty pharmacies and the text that dates the
// rota. Everything runs on the UI thread.
namespace pharmacies_page_body {

// The icon of a pharmacy row, 40 by 40: the day-and-night picture tinted green
// (0xFF4CAF50) when the name contains "24", else the pharmacy logo. Takes a Lieu so that
// the place lists can use it as it is.
QIcon iconePharmacie(const Lieu& pharmacie);

// Opens the details page of the pharmacy on the root navigator of contexte, above the
// whole section page.
void ouvrirPharmacie(const QWidget* contexte, const Pharmacie& pharmacie);

// The group an on-duty place is listed under: its town, trimmed, or when that is empty,
// its region as shown in the interface language (traduction::regionAffichee).
QString villeDeGarde(const Lieu& lieu);

// The pharmacies of the directory whose name matches a name of the rota, folded alike
// (trimmed, lower case, diacritics removed): in directory order, one entry per matching
// pharmacy (two directory entries of the same folded name are both kept). An empty name
// never matches, on either side. A null directory or rota gives the empty list.
//
// Memoised for the run: called again with the very same directory and rota objects (the
// same pointers, contents are not compared), it answers the list object of the previous
// call. Every publication of a store is a new object, so new data always recompute.
ListePharmacies pharmaciesDeGarde(const ListePharmacies& annuaire, const NomsDeGarde& noms);

// "Calendrier des gardes à jour au " / "On-duty schedule as of " / "Stand des
// Notdienstplans: " (language of contexte) followed by the moment's date in the numeric
// date format of the language: French dd/MM/y, English M/d/y, German d.M.y; no time of
// day. None when there is no moment.
std::optional<QString> standGardes(const QWidget* contexte, const std::optional<QDateTime>& moment);

// Today's on-duty pharmacies from the first published directory and the first published
// rota names of the reference-data controller's stores (waits for both).
QCoro::Task<ListePharmacies> listeGardes();

} // namespace pharmacies_page_body
