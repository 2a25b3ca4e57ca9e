#pragma once

#include "donnees/medicaments/categories.h"
#include "donnees/medicaments/favoris/favoris_bloc.h"
#include "donnees/medicaments/index_medicaments.h"
#include "donnees/medicaments/medicament.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class BarreFiltres;
class EchecLecture;
class EnTeteListe;
class ListeBureau;
class MessageListe;
class OngletsBureau;
class QStackedLayout;
class QStyleOptionViewItem;
class QVBoxLayout;
class S;

// The medicine catalogue of every window that is not compact: a list pane with four tabs
// over the whole catalogue (by name, by INN, by category and class, favourites), a search
// that filters every tab by trade name and INN, and a keyboard-driven list; beside it the
// card of the chosen medicine. Nothing of its state is stored, except the list pane's
// width (under "medicaments").
class MedicamentsBureau final : public QWidget {
    Q_OBJECT
public:
    enum Onglet { parNom = 0, parDci = 1, classes = 2, favoris = 3 };

    // onAccueil: the home button's action outside the wide shell; none inside it.
    explicit MedicamentsBureau(std::function<void()> onAccueil = {}, QWidget* parent = nullptr);

    int onglet() const { return _onglet; }
    void choisirOnglet(int onglet);
    const std::optional<Medicament>& selection() const { return _selection; }
    // The records the list shows now, in order (empty while loading).
    QList<Medicament> affiches() const;
    bool chargement() const;
    // Whether the list shows that its data could not be read (with a button to try again).
    bool echec() const;
    EchecLecture* vueEchec() const { return _echec; }

    EnTeteListe* enTete() const { return _tete; }
    OngletsBureau* onglets() const { return _ongletsVue; }
    BarreFiltres* barreFiltres() const { return _barre; }
    ListeBureau* liste() const { return _liste; }
    MessageListe* messageVide() const { return _vide; }
    // The card shown in the detail pane (a FicheMedicamentBureau or a FicheVide).
    QWidget* fiche() const { return _fiche; }
    // The chips of the classes tab.
    void choisirCategorie(std::optional<QString> categorie);
    void choisirSousClasse(std::optional<QString> sousClasse);
    // The authorisation mark of the row the tips point at, in window coordinates, when it is
    // on screen in the by-name list.
    std::optional<QRect> rectangleBadgeAmm() const;
    // The box of a shown row's star, in the list viewport's coordinates.
    QRect zoneEtoile(int element) const;

protected:
    void changeEvent(QEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    static QCoro::Task<void> chargerListe(QPointer<MedicamentsBureau> moi, int revision);
    static QCoro::Task<void> chargerResume(QPointer<MedicamentsBureau> moi, int revision);

    void retranslate();
    void nouvelleBase();
    void reconstruireOnglets();
    // The list area for the current tab, search and chips.
    void reconstruireListe();
    void montrerChargement();
    // Shows the failure of a read instead of loading; its button calls reessayer().
    void montrerEchec();
    void reessayer();
    void resultat(const S& s, const MedicamentsCles& medicaments, QList<QWidget*> filtres, bool dci,
                  bool principale, std::optional<QString> vide = std::nullopt);
    void classesOnglet(const S& s);
    void choisir(int element);
    void montrerFiche();
    void peindreLigne(QPainter* peintre, const QStyleOptionViewItem& option, int element,
                      bool selectionne) const;
    bool estFavori(const Medicament& medicament) const;
    void basculerFavori(int element);
    void demanderConseils();
    const Medicament& medicamentAffiche(int element) const;

    std::function<void()> _onAccueil;
    int _onglet = parNom;
    std::optional<QString> _categorie;
    std::optional<QString> _sousClasse;
    std::optional<Medicament> _selection;
    IndexMedicaments _index;
    bool _conseilsDemandes = false;

    // What has arrived: the catalogue and the summary of the current base, the favourites.
    int _revision = -1;
    std::optional<QList<Medicament>> _catalogue;
    std::optional<categories::ResumeCategories> _resume;
    bool _resumeDemande = false;
    ListeFavoris _favoris;
    // Reads that failed (of the current base): the list, the class summary.
    bool _echecListe = false;
    bool _echecResume = false;

    // The rows shown: records of the tab (with keys) and the indexes kept by the search.
    MedicamentsCles _base;
    std::optional<QList<int>> _indices;
    bool _dci = false;
    bool _principale = false;
    QString _recherche;

    EnTeteListe* _tete;
    QVBoxLayout* _zoneOnglets;
    OngletsBureau* _ongletsVue = nullptr;
    QStackedLayout* _pileListe;
    MessageListe* _chargement;
    EchecLecture* _echec;
    QVBoxLayout* _zoneBarre;
    BarreFiltres* _barre = nullptr;
    ListeBureau* _liste;
    MessageListe* _vide;
    QVBoxLayout* _zoneFiche;
    QWidget* _fiche = nullptr;
};
