// A demo page of the wide list and detail blocks over sample places: head, tabs, filter
// chip and count, grouped list, card with tiles and count badge, placeholder. The test
// drives it as a user would (search, keyboard, chip) and, when SORVANE_CAPTURES names a
// folder, saves a picture of it in each language there.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/preferences_affichage.h"
#include "donnees/commun/traduction.h"
#include "donnees/pharmacies/pharmacie.h"
#include "ecrans/coque/raccourci_recherche.h"
#include "ecrans/lieux/filtre_lieux.h"
#include "ecrans/lieux/liste_lieux.h"
#include "ecrans/lieux/pastille_nombre.h"
#include "ecrans/liste_fiche/barre_filtres.h"
#include "ecrans/liste_fiche/choix_bureau.h"
#include "ecrans/liste_fiche/en_tete_liste.h"
#include "ecrans/liste_fiche/fiche/en_tete_fiche.h"
#include "ecrans/liste_fiche/fiche/fiche_vide.h"
#include "ecrans/liste_fiche/fiche/grille_tuiles.h"
#include "ecrans/liste_fiche/fiche/panneau_fiche.h"
#include "ecrans/liste_fiche/fiche/tuile_info.h"
#include "ecrans/liste_fiche/ligne_bureau.h"
#include "ecrans/liste_fiche/liste_bureau.h"
#include "ecrans/liste_fiche/liste_et_fiche_bureau.h"
#include "ecrans/liste_fiche/message_liste.h"
#include "ecrans/liste_fiche/onglets_bureau.h"
#include "fenetre_test.h"
#include "noyau/preferences.h"
#include "socle_ui/icones.h"

#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QStackedLayout>
#include <QTest>

namespace {

// Builds a small place browser from the list and detail blocks over eight fixed places, then
// drives it with keys and reads what it shows. One method, reconstruire, turns the page's state
// (search text, region, tab) into new tabs, filter bar and rows, and each change of that state
// comes back to it. A picked row goes to montrer, which swaps the card. Rows are numbers into the
// current result, so a rebuild also clears the selection and the card. The sample keeps places of
// one region, and of one town, next to each other.
QList<Pharmacie> lieuxExemple() {
    const auto p = [](const char16_t* nom, const char16_t* region, const char16_t* ville,
                      const char16_t* emplacement) {
        return Pharmacie({.nom = QString::fromUtf16(nom),
                          .region = QString::fromUtf16(region),
                          .ville = QString::fromUtf16(ville),
                          .emplacement = QString::fromUtf16(emplacement),
                          .contact = u"677 00 00 00"_qs});
    };
    return {
        p(u"Pharmacie du Lac", u"Centre", u"Yaoundé", u"Près du lac municipal"),
        p(u"Pharmacie de l'Évêché", u"Centre", u"Yaoundé", u"Mvog-Ada"),
        p(u"Pharmacie Mfoundi", u"Centre", u"Mbalmayo", u"Carrefour central"),
        p(u"Pharmacie Akwa 24h/24", u"Littoral", u"Douala", u"Boulevard de la Liberté"),
        p(u"Pharmacie Bonamoussadi", u"Littoral", u"Douala", u"Carrefour Kotto"),
        p(u"Pharmacie du Wouri", u"Littoral", u"Edéa", u"Face à la gare"),
        p(u"Mount Cameroon Pharmacy", u"Sud-Ouest", u"Buea", u"Molyko"),
        p(u"Pharmacie de la Bénoué", u"Nord", u"Garoua", u"Quartier Roumdé Adjia"),
    };
}

// The demo: a place browser built only from the blocks.
class DemoBureau final : public QWidget {
public:
    // Creates the parts that last as long as the page: the head, the list, the card's stack and
    // two empty zones. Tabs and filter bar go into the zones at each rebuild, so the first call to
    // reconstruire must come last, once all of these exist.
    DemoBureau() : _lieux(lieuxExemple()) {
        auto* volet = new QWidget;
        auto* colonne = new QVBoxLayout(volet);
        colonne->setContentsMargins(0, 0, 0, 0);
        colonne->setSpacing(0);
        tete = new EnTeteListe(QString(), {}, [] {});
        colonne->addWidget(tete);
        _zoneOnglets = new QVBoxLayout;
        colonne->addLayout(_zoneOnglets);
        _zoneFiltres = new QVBoxLayout;
        colonne->addLayout(_zoneFiltres);
        liste = new ListeBureau(new MessageListe(QString(), false));
        colonne->addWidget(liste, 1);
        _fiche = new QStackedLayout;
        auto* fiche = new QWidget;
        fiche->setLayout(_fiche);
        setLayout(new QVBoxLayout);
        layout()->setContentsMargins(0, 0, 0, 0);
        layout()->addWidget(new RaccourciRecherche(
            tete->champ(), new ListeEtFicheBureau(volet, fiche, u"demo"_qs)));
        // The head is kept across rebuilds, unlike the tabs and the filter bar, so the field keeps
        // its text, focus and cursor while each typed character rebuilds the rest.
        connect(tete->champ(), &QLineEdit::textChanged, this, [this] { reconstruire(); });
        reconstruire();
    }

    // Runs in a fixed order: the result is computed and stored in _visibles before the count and
    // the list are made from it, and the selection is cleared last.
    void reconstruire() {
        const S& s = S::of(this);
        tete->champ()->setPlaceholderText(s.choisir(
            u"Nom, ville ou quartier", u"Name, city or district", u"Name, Ort oder Stadtteil"));
        remplacer(_zoneOnglets,
                  new OngletsBureau({s.choisir(u"Par région", u"By region", u"Nach Region"),
                                     s.choisir(u"Par ville", u"By town", u"Nach Ort")},
                                    _onglet, [this](int i) {
                                        _onglet = i;
                                        reconstruire();
                                    }));
        // The regions come from all places, not from the result, so the chip offers the same
        // choices whatever is searched. Each is kept once, in order of first appearance: Centre,
        // Littoral, Sud-Ouest, Nord. The raw name is the value compared later, and the displayed
        // one is only its label.
        QList<QPair<QString, QString>> regions;
        for (const Pharmacie& lieu : _lieux)
            if (std::none_of(regions.begin(), regions.end(),
                             [&lieu](const auto& r) { return r.first == lieu.region(); }))
                regions.append({lieu.region(), traduction::regionAffichee(lieu.region())});
        // The result is a copy that shares its data until changed. Removing places from it
        // detaches it first, which leaves _lieux and the filter's cached result whole.
        QList<Pharmacie> trouves = _filtre.filtrer(_lieux, tete->champ()->text());
        if (_region)
            trouves.removeIf([this](const Pharmacie& p) { return p.region() != *_region; });
        _visibles = trouves;
        // An empty optional stands for all regions, both as the current value and as the answer of
        // the menu's first entry.
        auto* puce = choixBureau<QString>(
            _region, s.choisir(u"Toutes les régions", u"All regions", u"Alle Regionen"), regions,
            [this](std::optional<QString> region) {
                _region = region;
                reconstruire();
            });
        barre = new BarreFiltres(
            {puce}, s.choisir(u"%1 lieux", u"%1 places", u"%1 Orte").arg(_visibles.size()));
        remplacer(_zoneFiltres, barre);
        const QString requete = tete->champ()->text();
        // The callbacks take a row number and look it up in _visibles when called, so they stay
        // valid only with the result they were set for. The query is captured by value, so rows
        // are highlighted with the text that produced them.
        liste->definir(
            static_cast<int>(_visibles.size()), 62,
            [this, requete](QPainter* peintre, const QStyleOptionViewItem& option, int i, bool) {
                const Pharmacie& lieu = _visibles[i];
                LigneBureau{Icones::icone(Icones::material(u"local_pharmacy"),
                                          QColor::fromRgba(0xFF2E7D32)),
                            texteSurligne(lieu.nom(), requete),
                            traduction::valeurAffichee(lieu.emplacement()),
                            lieu.ville(),
                            traduction::regionAffichee(lieu.region()),
                            requete}
                    .peindre(peintre, option.rect, option.font);
            },
            [this](int i) { montrer(i); },
            [this](int i) {
                // The tab changes only the group title, region or town; the places and their order
                // stay the same.
                return _onglet == 0 ? traduction::regionAffichee(_visibles[i].region())
                                    : _visibles[i].ville();
            });
        // After a new search the same number may mean another place, so neither the selected row
        // nor its card is kept.
        liste->definirSelection(std::nullopt);
        montrer(std::nullopt);
    }

    // Shows the card of a row of _visibles, or the placeholder when there is none. The number must
    // be within the current result, as it is used unchecked.
    void montrer(std::optional<int> i) {
        if (i)
            liste->definirSelection(*i);
        // Deleting a widget also takes it out of its layout, so the count falls to zero and the
        // loop ends.
        while (_fiche->count() > 0)
            delete _fiche->widget(0);
        if (!i) {
            _fiche->addWidget(
                new FicheVide(Icones::material(u"local_pharmacy"),
                              {u"Choisissez une pharmacie"_qs, u"Choose a pharmacy"_qs,
                               u"Wählen Sie eine Apotheke"_qs}));
            return;
        }
        const S& s = S::of(this);
        const Pharmacie& lieu = _visibles[*i];
        // The badge counts the places of the same town among all of them, the shown one included,
        // so it is at least 1. Searching for Akwa leaves one row, yet its badge says 2, for the
        // two places in Douala.
        const int voisins = static_cast<int>(
            std::count_if(_lieux.begin(), _lieux.end(),
                          [&lieu](const Pharmacie& p) { return p.ville() == lieu.ville(); }));
        auto* image = new QLabel;
        Icones::montrer(image, Icones::material(u"local_pharmacy"), 40,
                        QColor::fromRgba(0xFF2E7D32));
        titreFiche = new EnTeteFiche(image, lieu.nom(), traduction::regionAffichee(lieu.region()),
                                     {}, new PastilleNombre(voisins, QColor::fromRgba(0xFF006400)));
        _fiche->addWidget(new PanneauFiche(
            {titreFiche,
             new GrilleTuiles(
                 {new TuileInfo(Icones::material(u"location_city"),
                                s.choisir(u"Ville", u"Town", u"Ort"), lieu.ville()),
                  new TuileInfo(Icones::material(u"place"),
                                s.choisir(u"Quartier", u"District", u"Stadtteil"),
                                lieu.emplacement()),
                  new TuileInfo(Icones::material(u"call"),
                                s.choisir(u"Téléphone", u"Phone", u"Telefon"), lieu.contact())})}));
    }

    EnTeteListe* tete;
    ListeBureau* liste;
    BarreFiltres* barre = nullptr;
    EnTeteFiche* titreFiche = nullptr;

private:
    // Empties a zone and puts the new view in it. The old view may be the very one whose callback
    // asked for the rebuild, a tapped tab for instance, so it is deleted later, once that call has
    // returned. Taking an item out hands it to the caller, hence its own delete. The zones must
    // hold widgets only, as widget() is null for other items.
    static void remplacer(QVBoxLayout* zone, QWidget* vue) {
        while (QLayoutItem* element = zone->takeAt(0)) {
            element->widget()->deleteLater();
            delete element;
        }
        zone->addWidget(vue);
    }

    QList<Pharmacie> _lieux;
    // The current result, in list order; row numbers from the list index into it.
    QList<Pharmacie> _visibles;
    FiltreLieux<Pharmacie> _filtre;
    std::optional<QString> _region;
    // 0 groups by region, 1 by town.
    int _onglet = 0;
    QVBoxLayout* _zoneOnglets;
    QVBoxLayout* _zoneFiltres;
    QStackedLayout* _fiche;
};

} // namespace

class TestDemoBureau final : public QObject {
    Q_OBJECT

    BancEssai _banc;

private Q_SLOTS:
    // The preferences are opened on the test bench's path before the display settings are reset
    // and loaded, and the wait ends the loading before the first test builds a page.
    void initTestCase() {
        Preferences::instance().ouvrir(_banc.cheminPreferences());
        PreferencesAffichage::reinitialiser();
        attendre(PreferencesAffichage::charger());
    }

    void parcours() {
        // The count is compared as English text, so the language is set before the page is built.
        appliquerLangue(u"en"_qs);
        DemoBureau demo;
        demo.resize(1100, 640);
        demo.show();
        // Only an active window has a focus widget, which the shortcut check below reads.
        QApplication::setActiveWindow(&demo);
        QVERIFY(QTest::qWaitForWindowExposed(&demo));

        // The search narrows the list and the count; keyboard picks open the card.
        QTest::keyClick(&demo, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), demo.tete->champ());
        QTest::keyClicks(demo.tete->champ(), u"douala"_qs);
        // Only the two places in Douala match. Each typed letter replaces the filter bar, so it is
        // read through demo.barre again and not kept in a variable.
        QCOMPARE(demo.barre->compte()->text(), u"2 places"_qs);
        demo.liste->vue()->setFocus();
        QTest::keyClick(demo.liste->vue(), Qt::Key_Down);
        // No card has been built before this key, so the pointer is still null unless the pick
        // opened one.
        QVERIFY(demo.titreFiche != nullptr);
        QCOMPARE(demo.titreFiche->titre()->text(), u"Pharmacie Akwa 24h/24"_qs);
        // End goes to the last of the two rows. A pick builds a new head, so titreFiche is read
        // anew.
        QTest::keyClick(demo.liste->vue(), Qt::Key_End);
        QCOMPARE(demo.titreFiche->titre()->text(), u"Pharmacie Bonamoussadi"_qs);
    }

    void captures() {
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        QDir().mkpath(dossier);
        for (const QString& langue : {u"fr"_qs, u"en"_qs, u"de"_qs}) {
            appliquerLangue(langue);
            DemoBureau demo;
            demo.resize(1100, 640);
            demo.show();
            QVERIFY(QTest::qWaitForWindowExposed(&demo));
            // All eight names contain these letters, so every place stays listed and the pictures
            // show the highlighting. Two steps down then open the second place, whose town has
            // two.
            QTest::keyClicks(demo.tete->champ(), u"ph"_qs);
            demo.liste->vue()->setFocus();
            QTest::keyClick(demo.liste->vue(), Qt::Key_Down);
            QTest::keyClick(demo.liste->vue(), Qt::Key_Down);
            // Lets events run so that replaced widgets are deleted and the new card is laid out
            // before the picture is taken.
            QTest::qWait(50);
            QVERIFY(demo.grab().save(dossier + u"/demo_bureau_"_qs + langue + u".png"_qs));
        }
    }
};

QTEST_MAIN(TestDemoBureau)
#include "test_demo_bureau.moc"
