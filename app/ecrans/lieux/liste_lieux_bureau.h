#pragma once

#include "ecrans/lieux/filtre_lieux.h"
#include "ecrans/lieux/liste_lieux.h"
#include "ecrans/liste_fiche/fiche/fiche_vide.h"
#include "socle_ui/icones.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class EnTeteListe;
class GrilleTuilesLieux;
class ListeBureau;
class MessageListe;
class OngletsBureau;
class PuceLieux;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class DispositionFlux;
class EchecLecture;

// The two-pane place browser of medium and large windows. The left pane is the place list:
// search field, tabs, region chips with their counts, a count line with the view switch
// (list rows, compact table, tiles) and the places grouped by region or by town. The right
// pane shows the card of the chosen place, the section's information page, or an
// invitation to choose a place. It reads places only through Lieu and knows nothing of
// pharmacies or facilities: the caller gives the tabs, texts, data and cards.
//
// The chosen view is remembered per browser (idListe) in the display preferences; the tab,
// search text, region, town, chosen place and collapsed groups live as long as the browser.
class ListeLieuxBureau final : public QWidget {
    Q_OBJECT
public:
    enum class Vue { liste, compacte, tuiles };

    using Texte = FicheVide::Texte;
    // Shows the current tab's places: none until they have arrived. vide: the message for
    // an empty source list; note: a line shown above the list. No places but a vide (any
    // text) means they could not be read: the failure shows, with a button that subscribes
    // again.
    using Afficher = std::function<void(std::optional<Lieux> liste, std::optional<QString> vide,
                                        std::optional<QString> note)>;
    // Subscribes to the data of a tab for as long as `abonnement` lives (the context of its
    // connections) and calls afficher with the current list at once, then at each change.
    // The browser ends the subscription when the tab changes or the language changes (then
    // it subscribes again, so that the texts given to afficher follow the language).
    using ContenuOnglet =
        std::function<void(QObject* abonnement, int onglet, const Afficher& afficher)>;
    using FicheDe = std::function<QWidget*(const LieuPartage& lieu)>;
    // A place's town key on a tab grouped by town.
    using VilleDe = std::function<QString(const Lieu& lieu)>;

    // Everything the configuring browser gives, fixed for the life of the browser.
    struct Arguments {
        Texte indication;     // hint of the search field
        QList<Texte> onglets; // tab labels in order (a tab bar only when more than one)
        ContenuOnglet contenuOnglet;
        IconeLieu iconeDe;                       // leading icon of a list row
        FicheDe ficheDe;                         // the card of a place, shown in the right pane
        std::function<QString(int)> texteNombre; // count text, in the current language
        Texte texteAucun;                        // message when no place is to be shown
        Icones::Glyphe iconeFicheVide;
        Texte texteFicheVide;
        QWidget* pageInfos = nullptr;          // the section's information page (taken over)
        std::function<void()> accueil;         // home action of the list head, none in the shell
        QString idListe;                       // the browser's key in the display preferences
        std::map<int, VilleDe> villeParOnglet; // tabs grouped by town, with their town key
    };

    explicit ListeLieuxBureau(Arguments arguments, QWidget* parent = nullptr);
    ~ListeLieuxBureau() override;

    // The view named by a stored text ("liste", "compacte", "tuiles"); the list view for
    // anything else.
    static Vue vueNommee(const std::optional<QString>& nom);
    static QString nomVue(Vue vue);

    // State, as the user sees it.
    int ongletCourant() const { return _ongletCourant; }
    std::optional<QString> region() const { return _region; }
    std::optional<QString> ville() const { return _ville; }
    const LieuPartage& choisi() const { return _choisi; }
    bool infos() const { return _infos; }
    const QSet<QString>& basculees() const { return _basculees; }
    Vue vue();
    // The places of the list views, in display order.
    const Lieux& affiches() const { return _affiches; }

    // The pieces, for the tests and the screens that configure the browser.
    EnTeteListe* tete() const { return _tete; }
    QLineEdit* champ() const;
    QToolButton* boutonInfos() const { return _boutonInfos; }
    OngletsBureau* onglets() const { return _onglets; }
    // The region chips: "all regions", then the ten regions in order.
    const QList<PuceLieux*>& pucesRegions() const { return _pucesRegions; }
    PuceLieux* puceVille() const { return _puceVille; }
    QLabel* compte() const { return _compte; }
    QLabel* note() const { return _note; }
    QToolButton* boutonVue(Vue vue) const;
    ListeBureau* liste() const { return _liste; }
    GrilleTuilesLieux* grille() const { return _grille; }
    // The widget shown in place of the list pane's content (loading, list, tiles or no tile).
    QWidget* contenuAffiche() const;
    QWidget* enTeteColonnes() const { return _enTeteColonnes; }
    // What the right pane shows.
    QWidget* ficheAffichee() const;

protected:
    void changeEvent(QEvent* evenement) override;

private:
    // The keys of one of the current tab's places, computed once per source list. Regions
    // and towns are also known by their rank, so that grouping, counting and sorting
    // compare integers.
    struct Cles {
        QString region;
        QString ville;
        int ordreRegion = 0; // 0 to 9, 10 for no known region (after every region)
        int rangVille = 0;   // position of the town among the source's towns, by sort key
    };
    static constexpr int sansRegion = 10;

    void retranslate();
    void abonner();
    void recevoir(std::optional<Lieux> liste, std::optional<QString> vide,
                  std::optional<QString> note);
    void reconstruire();
    void construireOnglets();
    void construirePuces(const std::array<int, sansRegion + 1>& nombres, qsizetype trouves);
    void montrerListe(bool recherche, const QString& requete, const QList<int>& rangs);
    void montrerTuiles(const Lieux& places);
    void actualiserFiche();
    void actualiserBoutons();
    void actualiserSelection();
    void preparerCles();
    const Cles& clesDe(const Lieu& lieu) const;

    void choisirOnglet(int onglet);
    void choisirRegion(std::optional<QString> region);
    void choisirVille(std::optional<QString> ville);
    void choisirLieu(const LieuPartage& lieu, std::optional<int> element = std::nullopt);
    void choisirVue(Vue vue);
    void basculer(const QString& titre);
    bool parVilleImpose() const;
    bool parVille() const;

    Arguments _a;

    // State of the browser.
    int _ongletCourant = 0;
    std::optional<QString> _region;
    std::optional<QString> _ville;
    LieuPartage _choisi;
    bool _infos = false;
    QSet<QString> _basculees;
    std::optional<Vue> _vue;
    std::map<int, FiltreLieux<LieuPartage>> _filtres;

    // The current tab's data, as last given to afficher.
    QPointer<QObject> _abonnement;
    bool _enAbonnement = false;
    std::optional<Lieux> _donnees;
    std::optional<QString> _vide;
    std::optional<QString> _noteTexte;
    // Keys of _donnees's places (by place), for the list object they were made from.
    bool _clesPretes = false;
    std::vector<Cles> _cles;
    QHash<const Lieu*, int> _indexCles;
    // The source's town keys by rank.
    QStringList _villes;
    Lieux _affiches;
    bool _parVilleAffiche = false;

    // Left pane.
    EnTeteListe* _tete;
    QToolButton* _boutonInfos;
    QVBoxLayout* _zoneOnglets;
    OngletsBureau* _onglets = nullptr;
    QStackedWidget* _pileContenu;
    MessageListe* _chargement;
    EchecLecture* _echec;
    QWidget* _contenu;
    QWidget* _puces;
    DispositionFlux* _dispositionPuces;
    PuceLieux* _puceVille = nullptr;
    QHBoxLayout* _zonePuceVille;
    QList<PuceLieux*> _pucesRegions;
    QLabel* _compte;
    QList<QToolButton*> _boutonsVue;
    QLabel* _note;
    QStackedWidget* _pileVue;
    QWidget* _pageListe;
    QWidget* _enTeteColonnes;
    QWidget* _separateurColonnes;
    ListeBureau* _liste;
    MessageListe* _messageVide;
    QWidget* _defilementTuiles;
    GrilleTuilesLieux* _grille;
    MessageListe* _aucuneTuile;

    // Right pane.
    QStackedWidget* _pileFiche;
    FicheVide* _ficheVide;
    QWidget* _panneauInfos = nullptr;
    QPointer<QWidget> _fiche;
    LieuPartage _lieuFiche;
};
