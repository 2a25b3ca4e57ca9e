#pragma once

#include "donnees/pharmacies/pharma_gardes_bloc.h"
#include "donnees/pharmacies/pharmacies_bloc.h"
#include "ecrans/lieux/liste_lieux.h"

#include <QList>
#include <QWidget>

class BarreTitre;
class GrilleRegions;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class TuileRegion;

// What the tabs of the narrow pharmacies page share.
namespace onglets_pharmacies {

// The place list of pharmacies: their icon, their details page on a tap, nothing
// highlighted, grouped by `groupe` when one is given.
ListeLieux* liste(Lieux pharmacies, GroupeLieu groupe = {});
// Opens the details of a pharmacy of a place list.
void ouvrir(QWidget* contexte, const LieuPartage& lieu);
// Puts nouveau in place of corps at the end of disposition; the old body goes.
void remplacer(QVBoxLayout* disposition, QWidget*& corps, QWidget* nouveau);

// The number of pharmacies of each of the ten regions (constantes::listeDesRegion, in its
// order), counting only pharmacies whose region is exactly one of them.
QList<int> nombresParRegion(const ListePharmacies& annuaire);

} // namespace onglets_pharmacies

// Today's pharmacies on duty, grouped by town: the title bar with a search over the
// on-duty list, the line that dates the rota, then the loading view while the directory or
// the rota has not been published, the empty on-duty message when no pharmacy is on duty,
// else the list. Follows both stores.
class OngletGardes final : public QWidget {
    Q_OBJECT
public:
    explicit OngletGardes(QWidget* parent = nullptr);

    BarreTitre* barre() const { return _barre; }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void actualiser();
    void retranslate();
    void ouvrirRecherche();

    BarreTitre* _barre;
    QVBoxLayout* _disposition;
    QWidget* _corps = nullptr;
    QLabel* _vide = nullptr;
    // The on-duty list shown (to leave the list alone when nothing changed).
    ListePharmacies _affichee;
};

// The whole directory, in its order: the title bar with a search over the directory,
// then the list, or the loading view while the directory is not published or is empty.
class OngletToutesPharmacies final : public QWidget {
    Q_OBJECT
public:
    explicit OngletToutesPharmacies(QWidget* parent = nullptr);

    BarreTitre* barre() const { return _barre; }

private:
    void actualiser(const ListePharmacies& annuaire);
    void ouvrirRecherche();

    BarreTitre* _barre;
    QVBoxLayout* _disposition;
    QWidget* _corps = nullptr;
};

// The ten regions: the title bar, the pharmacy logo in a band a fifth of the window high,
// and on a rounded panel a grid of two columns of region tiles, each with the number of
// pharmacies of its region once the directory is published. A tile opens the page of its
// region in the tab.
class OngletRegionsPharmacies final : public QWidget {
    Q_OBJECT
public:
    explicit OngletRegionsPharmacies(QWidget* parent = nullptr);

    QList<TuileRegion*> tuiles() const { return _tuiles; }

protected:
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void actualiser(const ListePharmacies& annuaire);
    void mesurer();

    QWidget* _bandeau;
    QLabel* _logo;
    QWidget* _panneau;
    GrilleRegions* _grille;
    QList<TuileRegion*> _tuiles;
};

// The information tab: the pharmacies information page alone.
class OngletInfosPharmacies final : public QWidget {
    Q_OBJECT
public:
    explicit OngletInfosPharmacies(QWidget* parent = nullptr);
};
