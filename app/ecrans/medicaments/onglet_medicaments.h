#pragma once

#include "donnees/medicaments/categories.h"
#include "donnees/medicaments/medicament.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class EchecLecture;
class GrilleCategories;
class QAbstractButton;
class QLabel;
class QMenu;
class QStackedLayout;
class QToolButton;
class SliverListeMedicaments;

// The first page of the name tab or of the INN tab of the narrow medicines page: a header
// (the drawer button, the title, a search button and, in the name tab, the reset menu; then
// two sub-tab labels) over two sub-tabs, the whole catalogue by name (in the INN tab with
// the INN as the emphasised line) and the grid of therapeutic categories. Each sub-tab keeps
// its scroll position; the catalogue and the summary are read again whenever a new base is
// saved.
class OngletMedicaments final : public QWidget {
    Q_OBJECT
public:
    enum class Mode { parNom, parDci };

    explicit OngletMedicaments(Mode mode, QWidget* parent = nullptr);

    Mode mode() const { return _mode; }
    int sousOnglet() const { return _sousOnglet; }
    void choisirSousOnglet(int index);

    QLabel* titre() const { return _titre; }
    QAbstractButton* etiquetteSousOnglet(int index) const { return _etiquettes.value(index); }
    QToolButton* boutonTiroir() const { return _tiroir; }
    QToolButton* boutonRecherche() const { return _recherche; }
    // The reset menu's button and menu (name tab only; nullptr in the INN tab).
    QToolButton* boutonMenu() const { return _boutonMenu; }
    QMenu* menu() const { return _menu; }
    // The catalogue list of the first sub-tab (made once the catalogue has arrived).
    SliverListeMedicaments* liste() const { return _liste; }
    GrilleCategories* grille() const { return _grille; }
    // What each sub-tab shows when its read failed, with a button to try again.
    EchecLecture* echecListe() const { return _echecListe; }
    EchecLecture* echecResume() const { return _echecResume; }
    // The widget each sub-tab shows now.
    QWidget* pageListe() const;
    QWidget* pageSousOnglet() const;

    // Opens the search of the tab on its navigator.
    void ouvrirRecherche();
    // Starts downloading the whole medicine base again, without waiting, and closes the
    // medicines page.
    void reinitialiser();

protected:
    void changeEvent(QEvent* evenement) override;

private:
    static QCoro::Task<void> chargerListe(QPointer<OngletMedicaments> moi, int revision);
    static QCoro::Task<void> chargerResume(QPointer<OngletMedicaments> moi, int revision);
    void nouvelleBase();
    void demanderResume();
    void reessayerListe();
    void reessayerResume();
    void retranslate();
    void actualiserEtiquettes();

    Mode _mode;
    int _sousOnglet = 0;
    int _revision = -1;
    bool _resumeDemande = false;
    bool _resumeEnEchec = false;

    QLabel* _titre;
    QToolButton* _tiroir;
    QToolButton* _recherche;
    QToolButton* _boutonMenu = nullptr;
    QMenu* _menu = nullptr;
    QList<QAbstractButton*> _etiquettes;
    QStackedLayout* _sousOnglets;
    QStackedLayout* _pileListe;
    SliverListeMedicaments* _liste = nullptr;
    GrilleCategories* _grille;
    EchecLecture* _echecListe;
    EchecLecture* _echecResume;
};
