#pragma once

#include "donnees/commun/normaliser.h"
#include "donnees/medicaments/modele_medicaments.h"
#include "socle_ui/icones.h"

#include <QColor>
#include <QListView>
#include <QString>
#include <optional>

class BadgeAmm;
class FavorisBloc;
class Medicament;
class QWidget;

// The medicine list of the narrow screens and what the other medicine views borrow from
// it: the packaging icon with its authorisation mark, the row heights and the
// highlighting of a searched text.
namespace medicament_page_body {

// The packaging icon of a keyword of the base (exact, case-sensitive match; any other
// text, the empty one included, gives the circled i in blue grey).
Icones::Glyphe findIcon(const QString& iconeConditionnement);
QColor findColor(const QString& iconeConditionnement);
// The packaging icon is drawn this high.
inline constexpr int tailleIcone = 30;

// The medicine's packaging icon, 30 pixels, inside its authorisation badge.
BadgeAmm* iconeMedicament(const Medicament& medicament);

// Row heights at a text scale: every row E = 2 × 1.35 × s(16) + 1.35 × s(14) + 26; the
// unfolded row E + 16 + max(40, 2 × 1.35 × s(14)).
qreal hauteurEntree(qreal echelle = 1.0);
qreal hauteurDepliee(qreal echelle = 1.0);

// Where the searched text stands in a row line: the first occurrence of the folded search
// text in the folded text (lower case, then no diacritics), its length that of the folded
// search text. None for an empty search, no occurrence, or a text whose folding changes
// its length. The search text is taken as it is, not trimmed.
using Occurrence = elements_bureau::OccurrencePliee;
std::optional<Occurrence> surligne(const QString& texte, const QString& recherche);

// The bodies of the tabs of the narrow medicines page: the catalogue by name, by INN (each
// with the category grid), and the favourites of the store given (none: no favourite).
QWidget* medAlpha();
QWidget* dciBody();
QWidget* favorisBody2(FavorisBloc* favoris);
// The first page of tab `onglet` of the narrow medicines page: 0 by name, 1 by INN, 2 the
// favourites of the reference-data controller's store.
QWidget* pageOnglet(int onglet);

} // namespace medicament_page_body

// The rows of a list of medicines in the given order, each a rounded card with the
// packaging icon and its authorisation mark, the name and the pack (or, by INN, the name
// and the INN), the price and the favourite star. A tap unfolds a row in place to show
// the INN and a button opening the details; one row at most is unfolded. Rows are painted
// by a delegate and only those on screen are drawn; every row's height is known from its
// index. Placed inside a ListeAvecDefilement, which draws its scroll bar.
class SliverListeMedicaments final : public QListView {
    Q_OBJECT
public:
    // With conseils (the by-name list of the narrow medicines page), the first row with a
    // known status among the first 30 marks the tips' target and the one-time tips "liste"
    // are asked for once the list is first shown.
    SliverListeMedicaments(ListeMedicaments medicaments, bool parDci, QString recherche,
                           bool conseils, QWidget* parent = nullptr);

    // New inputs. Another list object folds the unfolded row; the same one keeps it.
    void definir(ListeMedicaments medicaments, bool parDci, QString recherche);

    ModeleMedicaments* modele() const { return _modele; }
    bool parDci() const { return _parDci; }
    const QString& recherche() const { return _recherche; }
    std::optional<int> ouvert() const { return _ouvert; }
    // Unfolds the row, or folds it when it was the unfolded one.
    void basculer(int rang);

    // The parts of a row, in the viewport's coordinates.
    QRect zoneEtoile(int rang) const;
    QRect zoneDetails(int rang) const;
    QRect zoneIcone(int rang) const;
    // The badge of the first row with a known status, in window coordinates; none when
    // there is no such row, without conseils, or when it is not on screen.
    std::optional<QRect> rectangleBadgeAmm();

    // Called by the delegate for a press on a row's star or details button.
    void basculerFavori(int rang);
    void ouvrirDetails(int rang);

protected:
    void showEvent(QShowEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    void demanderConseils();

    ModeleMedicaments* _modele;
    bool _parDci;
    QString _recherche;
    bool _conseils;
    bool _conseilsDemandes = false;
    std::optional<int> _ouvert;
};
