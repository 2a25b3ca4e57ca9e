#pragma once

#include "donnees/infrastructures/infrastructures_bloc.h"
#include "ecrans/lieux/liste_lieux.h"

#include <QCoro/QCoroTask>
#include <QIcon>
#include <QList>
#include <QWidget>
#include <functional>

class BarreTitre;
class GrilleRegions;
class Infrastructure;
class Lieu;
class QStackedLayout;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;
class S;
class TuileRegion;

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
// The same for a facility of a place list.
void ouvrirLieu(QWidget* contexte, const LieuPartage& lieu);

} // namespace infrastructures_page_body

// One facility-type tab of the narrow facilities page: the title bar (drawer, title of the
// type, search), the sub-tabs "Liste" and "Par région", and under them, once the store has
// published its list, the facilities of the tab's type as a place list or as a grid of the
// ten regions with their counts. Until then a progress indicator stands in for both.
class PageInfrastructures final : public QWidget {
    Q_OBJECT
public:
    using Titre = std::function<QString(const S&)>;

    // `type`: compared with Infrastructure::type exactly. `store` outlives the tab.
    PageInfrastructures(QString type, Titre titre, const InfrastructuresBloc& store,
                        QWidget* parent = nullptr);

    // The facilities of the tab's type in list, in its order. Memoised on the list object:
    // the same list answers the same result object.
    ListeInfrastructures _filtre(const ListeInfrastructures& liste);
    // For the search: waits for the store's first list and answers its facilities of the
    // tab's type.
    QCoro::Task<Lieux> _pourRecherche();

    const QString& type() const { return _type; }
    QTabBar* sousOnglets() const { return _sousOnglets; }
    BarreTitre* barre() const { return _barre; }
    // Null until the store has published.
    ListeLieux* liste() const { return _liste; }
    QList<TuileRegion*> tuiles() const { return _tuiles; }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void recevoir(const ListeInfrastructures& liste);
    void ouvrirRegion(int rang);
    void ouvrirRecherche();
    void retranslate();

    QString _type;
    const InfrastructuresBloc& _store;
    BarreTitre* _barre;
    QTabBar* _sousOnglets;
    QStackedLayout* _corps;
    QWidget* _attente;
    QStackedWidget* _pages;
    QVBoxLayout* _emplacementListe;
    GrilleRegions* _grille;
    ListeLieux* _liste = nullptr;
    QList<TuileRegion*> _tuiles;
    // The list last received and its facilities of the tab's type.
    ListeInfrastructures _recue;
    ListeInfrastructures _filtrees = std::make_shared<const QList<Infrastructure>>();
    // The facilities of each region cell.
    QList<QList<Infrastructure>> _parRegion;
};
