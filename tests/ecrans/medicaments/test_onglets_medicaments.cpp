// The narrow medicine catalogue over a small installed base: the tabs of the medicines page
// (the catalogue by name and by INN, the category grid, the favourites), a category's
// sub-classes and a class's medicines with their filters, the two searches, the reset of the
// name tab and the tabs following a new base. When SORVANE_CAPTURES names a folder, pictures
// of the screens in each language go there.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/base_chiffree.h"
#include "donnees/commun/preferences_affichage.h"
#include "donnees/medicaments/med_controller.h"
#include "ecrans/commun/echec_lecture.h"
#include "ecrans/liste_fiche/liste_avec_defilement.h"
#include "ecrans/medicaments/elements_catalogue.h"
#include "ecrans/medicaments/favoris_body.h"
#include "ecrans/medicaments/fiche/details_medicament.h"
#include "ecrans/medicaments/fiche/etoile_favori.h"
#include "ecrans/medicaments/fiche/medicament_page_body.h"
#include "ecrans/medicaments/grille_categories.h"
#include "ecrans/medicaments/medicament_search.h"
#include "ecrans/medicaments/medicaments_by_classe_page.h"
#include "ecrans/medicaments/medicaments_page.h"
#include "ecrans/medicaments/onglet_medicaments.h"
#include "ecrans/medicaments/subcategories_page.h"
#include "ecrans/visite/visite_guidee.h"
#include "fenetre_test.h"
#include "noyau/localisateur.h"
#include "noyau/preferences.h"
#include "socle_ui/route_modale.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

// Null gives an empty result, so a list that has not arrived and one that is empty compare alike
// here. A test that needs the difference waits first, as attendreListe does.
QStringList noms(const ListeMedicaments& liste) {
    QStringList resultat;
    if (liste)
        for (const Medicament& m : *liste)
            resultat.append(m.nom());
    return resultat;
}

// Reads the model behind the widget, so a comparison sees the rows left after the current filter
// and not the whole catalogue.
QStringList noms(const SliverListeMedicaments* liste) {
    return noms(liste->modele()->liste());
}

// Comparisons use this exact order, and the favourites test counts on index 2 being Doliprane. The
// accented É lies above every ASCII letter in code-unit order, so the elixir follows Tenormine
// instead of standing between Efferalgan and Lasilix.
const QStringList parNom{u"Amoxil"_s,  u"Augmentin"_s, u"Doliprane"_s,      u"Efferalgan"_s,
                         u"Lasilix"_s, u"Tenormine"_s, u"Élixir Sans DCI"_s};

// QFINDTESTDATA looks the file up relative to this test's source and build folders, so the result
// does not depend on the folder the test is started from.
QString fixture() {
    return QFINDTESTDATA("fixtures/medBase-petit.json");
}

} // namespace

// Each test gets a freshly installed base and a new controller from init, opens its own window,
// drives the widgets through clicks, keys or their methods, and reads back what the lists hold.
// What comes from storage or follows a signal is awaited with the QTRY macros, which keep the
// event loop running; a plain QCOMPARE is for what must hold at once.
class TestOngletsMedicaments final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    // Looked up at each call because init registers a new controller for every test; a reference
    // kept from one test to the next would dangle.
    MedController& controleur() { return Localisateur::trouver<MedController>(); }

    // The medicines page shown in a compact window over the root navigator's first page.
    struct Ecran {
        // Owns the window, and so sets how long the raw page pointer beside it can be used. That
        // pointer also stops being usable once the root navigator has closed the medicines page,
        // which is why the tests that close it look only at the navigator afterwards.
        std::unique_ptr<FenetreTest> fenetre;
        MedicamentsPage* page = nullptr;
    };
    // The root navigator ends up at depth 2, the blank first page and the medicines page, so a
    // depth of 1 later means the medicines page has closed. QVERIFY leaves its function with a
    // bare return, which cannot compile in one that returns a value; the lambda gives it a void
    // one. A failure is therefore recorded, but the screen is still returned.
    Ecran ouvrir() {
        Ecran e;
        e.fenetre = std::make_unique<FenetreTest>(new QWidget, QSize(400, 700));
        e.page = new MedicamentsPage;
        e.fenetre->navigateur->push(e.page);
        [&] { QVERIFY(QTest::qWaitForWindowExposed(&e.fenetre->fenetre)); }();
        return e;
    }

    // Null when the tab has not been built yet or its first page is of another type. A tab is
    // built when first shown, so tap its item before asking for its page.
    template <typename T> static T* premierePage(MedicamentsPage* page, int onglet) {
        Navigateur* navigateur = page->navigateur(onglet);
        return navigateur ? qobject_cast<T*>(navigateur->page(0)) : nullptr;
    }
    // The navigator is not checked for null here: the tab must have been shown before. A page of
    // another type on top gives null, which the callers use to verify that a click opened the
    // right screen.
    template <typename T> static T* pageCourante(MedicamentsPage* page, int onglet) {
        return qobject_cast<T*>(page->navigateur(onglet)->pageCourante());
    }

    // Titles come in the order of the tiles, so comparing them checks both the translation and the
    // sorting.
    static QStringList titresTuiles(const GrilleCategories* grille) {
        QStringList titres;
        for (const QAbstractButton* tuile : grille->tuiles())
            titres.append(tuile->text());
        return titres;
    }

    // Waits for a list that has arrived and has rows; a catalogue that is rightly empty would run
    // into the timeout. On failure the macro returns from this helper only, and the calling test
    // goes on to its next check.
    static void attendreListe(OngletMedicaments* onglet) {
        QTRY_VERIFY_WITH_TIMEOUT(onglet->liste()->modele()->liste() &&
                                     !onglet->liste()->modele()->liste()->isEmpty(),
                                 attenteStockage);
    }

private Q_SLOTS:
    // The key comes first, since the databases cannot open without it and init installs a base
    // before every test.
    void initTestCase() {
        _banc.activerCle();
        RouteModale::definirAnimationsActives(false);
        // No tips over the screens.
        VisiteGuidee::definirAfficheurConseils([](QWidget*, const QString&, const auto&) {});
    }

    // The order matters: the stored state is wiped before the preferences are opened on it, the
    // display preferences are dropped and loaded again from there, and only then is the controller
    // made. The installation must report true, which also proves that nothing was left over from
    // the previous test.
    void init() {
        _banc.reinitialiser();
        Preferences::instance().ouvrir(_banc.cheminPreferences());
        PreferencesAffichage::reinitialiser();
        attendre(PreferencesAffichage::charger());
        appliquerLangue(u"fr"_s);
        // The asset path has to be set before the controller is built, since the settings are
        // handed to its constructor.
        MedController::Reglages reglages;
        // The pictures show the shipped base; the tests a small one.
        if (qstrcmp(QTest::currentTestFunction(), "captures") != 0)
            reglages.cheminAsset = fixture();
        Localisateur::enregistrer(std::make_unique<MedController>(reglages));
        QVERIFY(attendre(controleur().checkIfFirstInstall()));
        attendre(controleur().attendreTravaux());
    }

    // Pending work ends first, then the controller goes, then the databases close; another order
    // could leave work running on a closed base. The check for a registered controller lets this
    // run when there is none to wait for.
    void cleanup() {
        if (Localisateur::contient<MedController>())
            attendre(controleur().attendreTravaux());
        Localisateur::reinitialiser();
        BancEssai::fermerBases();
        appliquerLangue(u"fr"_s);
    }

    // Each tab lists the catalogue in name order; the INN tab with the INN emphasised.
    void ongletsDuCatalogue() {
        Ecran e = ouvrir();
        auto* nom = premierePage<OngletMedicaments>(e.page, 0);
        QVERIFY(nom != nullptr);
        QCOMPARE(nom->titre()->text(), u"Médicaments"_s);
        QCOMPARE(nom->etiquetteSousOnglet(0)->text(), u"Par Nom"_s);
        attendreListe(nom);
        QCOMPARE(noms(nom->liste()), parNom);
        QVERIFY(!nom->liste()->parDci());
        QVERIFY(nom->boutonMenu() != nullptr);

        // The INN tab does not exist until this tap; asking for its first page earlier would give
        // null.
        e.page->_onItemTapped(1);
        auto* dci = premierePage<OngletMedicaments>(e.page, 1);
        QVERIFY(dci != nullptr);
        QCOMPARE(dci->etiquetteSousOnglet(0)->text(), u"Par D.C.I."_s);
        QVERIFY(dci->boutonMenu() == nullptr);
        attendreListe(dci);
        // The same order as the name tab, unlike the wide browser, whose INN tab sorts by INN and
        // so begins with Augmentin instead of Amoxil.
        QCOMPARE(noms(dci->liste()), parNom);
        QVERIFY(dci->liste()->parDci());

        e.page->_onItemTapped(2);
        auto* favoris = premierePage<FavorisBody>(e.page, 2);
        QVERIFY(favoris != nullptr);
        QCOMPARE(favoris->titre()->text(), u"Favoris"_s);
        QVERIFY(favoris->texteVide()->isVisible());
        QCOMPARE(favoris->texteVide()->text(), u"Vous n'avez pas encore de favori"_s);
    }

    // The grid in each language's order, a category's sub-classes, a class's medicines,
    // each with its filter; the INN tab's own navigator holds them.
    void categoriesEtClasses() {
        Ecran e = ouvrir();
        e.page->_onItemTapped(1);
        auto* onglet = premierePage<OngletMedicaments>(e.page, 1);
        QTest::mouseClick(onglet->etiquetteSousOnglet(1), Qt::LeftButton);
        QCOMPARE(onglet->sousOnglet(), 1);
        GrilleCategories* grille = onglet->grille();
        // The tiles come from a summary that arrives later; reading the titles before it would
        // compare an incomplete grid.
        QTRY_VERIFY_WITH_TIMEOUT(grille->aUnResume(), attenteStockage);
        // "Autres" takes its alphabetical place in every language.
        QCOMPARE(titresTuiles(grille),
                 (QStringList{u"Antalgiques et Anti-inflammatoires"_s, u"Antibactériens"_s,
                              u"Autres"_s, u"Cardiovasculaire"_s}));
        appliquerLangue(u"en"_s);
        // Sorting follows the translated title, not the French one: "Autres" stands third of four
        // in French, while "Other" comes after "Cardiovascular" and is last in English.
        QTRY_COMPARE(titresTuiles(grille),
                     (QStringList{u"Analgesics and anti-inflammatories"_s, u"Antibacterials"_s,
                                  u"Cardiovascular"_s, u"Other"_s}));
        appliquerLangue(u"de"_s);
        QTRY_COMPARE(titresTuiles(grille).first(), u"Antibiotika"_s);
        appliquerLangue(u"fr"_s);
        QTRY_COMPARE(titresTuiles(grille).at(1), u"Antibactériens"_s);

        // The antibacterials: one class, two medicines.
        QAbstractButton* tuile = grille->tuiles().at(1);
        // The property holds the French category name used as its key, apart from the displayed
        // title; the pictures open this category by the same French name in every language. Index
        // 1 is right only because the grid is back in French order here.
        QCOMPARE(tuile->property("categorie").toString(), u"Antibactériens"_s);
        // Medicines first, then the number of classes in brackets: "2 (1)" matches the two counts
        // checked on the next page.
        QCOMPARE(tuile->accessibleDescription(), u"2 (1)"_s);
        QTest::mouseClick(tuile, Qt::LeftButton);
        auto* sousClasses = pageCourante<SubcategoriesPage>(e.page, 1);
        QVERIFY(sousClasses != nullptr);
        QCOMPARE(sousClasses->barreTitre()->titre()->text(), u"Antibactériens"_s);
        QCOMPARE(sousClasses->compteMedicaments()->text(), u"2 médicaments"_s);
        QCOMPARE(sousClasses->compteSousClasses()->text(), u"1 sous-catégories"_s);
        // The value is a QRgb laid out as alpha, red, green, blue. The leading FF is the opaque
        // alpha and must be there, because rgba() includes it.
        QCOMPARE(sousClasses->barreTitre()->palette().color(QPalette::Window).rgba(), 0xFFF44336u);
        QVERIFY(!sousClasses->ligneResultats()->isVisible());

        // A class found through one of its medicines' INN; the counts ignore the filter.
        QTest::keyClicks(sousClasses->champ(), u"CLAVU"_s);
        QCOMPARE(sousClasses->_getFilteredSubClasses(), QStringList{u"Pénicilline"_s});
        QVERIFY(sousClasses->ligneResultats()->isVisible());
        QCOMPARE(sousClasses->ligneResultats()->text(), u"1 résultat(s) trouvé(s)"_s);
        QCOMPARE(sousClasses->compteSousClasses()->text(), u"1 sous-catégories"_s);
        // Accents count, and so does a trailing blank.
        sousClasses->champ()->setText(u"penicilline"_s);
        QVERIFY(sousClasses->aucunResultat()->isVisible());
        // The blanks inside the French quotation marks are no-break spaces, written as escapes
        // because an ordinary space would look the same in the source and fail the comparison.
        QCOMPARE(sousClasses->aucunResultat()->texte()->text(),
                 u"Aucun résultat pour «\u00A0penicilline\u00A0»"_s);
        sousClasses->champ()->setText(u"pénicilline "_s);
        QVERIFY(sousClasses->_getFilteredSubClasses().isEmpty());
        // Clearing goes through the field's own action, so this also checks that the action brings
        // back the unfiltered cards and hides the result line.
        sousClasses->champ()->actionEffacer()->trigger();
        QVERIFY(!sousClasses->ligneResultats()->isVisible());
        QCOMPARE(sousClasses->cartes().size(), 1);

        QTest::mouseClick(sousClasses->cartes().first(), Qt::LeftButton);
        auto* classe = pageCourante<MedicamentsByClassePage>(e.page, 1);
        QVERIFY(classe != nullptr);
        QCOMPARE(classe->compte()->text(), u"2 médicament(s) dans cette classe"_s);
        QCOMPARE(noms(classe->liste()), (QStringList{u"Amoxil"_s, u"Augmentin"_s}));
        // Kept before any filter is typed, to be compared with the list once the field has been
        // cleared.
        const ListeMedicaments tous = classe->_getFilteredMedicaments();
        // Through the INN, case ignored; the count of the class stays.
        QTest::keyClicks(classe->champ(), u"ACIDE"_s);
        // Only Augmentin has this word in its INN; Amoxil is filtered out although both belong to
        // the class.
        QCOMPARE(noms(classe->liste()), QStringList{u"Augmentin"_s});
        QCOMPARE(classe->ligneResultats()->text(), u"1 résultat(s) trouvé(s)"_s);
        QCOMPARE(classe->compte()->text(), u"2 médicament(s) dans cette classe"_s);
        // Through the pack: every row, none highlighted in its name.
        classe->champ()->setText(u"boîte"_s);
        QCOMPARE(noms(classe->liste()), (QStringList{u"Amoxil"_s, u"Augmentin"_s}));
        classe->champ()->setText(u"boite"_s); // accents count here
        QVERIFY(classe->aucunResultat()->isVisible());
        appliquerLangue(u"en"_s);
        // The message is rebuilt in the new language around the query still in the field, with
        // that language's own quotation marks.
        QTRY_COMPARE(classe->aucunResultat()->texte()->text(), u"No results for \"boite\""_s);
        appliquerLangue(u"de"_s);
        QTRY_COMPARE(classe->aucunResultat()->texte()->text(), u"Keine Ergebnisse für „boite“"_s);
        appliquerLangue(u"fr"_s);
        QTRY_COMPARE(classe->compte()->text(), u"2 médicament(s) dans cette classe"_s);
        classe->champ()->actionEffacer()->trigger();
        QCOMPARE(classe->_getFilteredMedicaments(), tous);
        QVERIFY(!classe->ligneResultats()->isVisible());

        // The tab's item again: back to its first page; the name tab as it was left.
        e.page->_onItemTapped(1);
        // Two pages were stacked on the grid, the sub-classes and the class, so the depth goes
        // from 3 to 1 in one tap. The sub-tab chosen before is kept, since the first page was
        // never closed.
        QCOMPARE(e.page->navigateur(1)->profondeur(), 1);
        QCOMPARE(onglet->sousOnglet(), 1);
    }

    // Both searches, from their tabs' search buttons.
    void recherches() {
        Ecran e = ouvrir();
        auto* onglet = premierePage<OngletMedicaments>(e.page, 0);
        QTest::mouseClick(onglet->boutonRecherche(), Qt::LeftButton);
        auto* parNomRecherche = pageCourante<MedicamentSearch>(e.page, 0);
        QVERIFY(parNomRecherche != nullptr);
        QCOMPARE(parNomRecherche->champ()->placeholderText(), u"Médicament"_s);
        // The filter needs the catalogue; without this wait the comparison below could see a list
        // with nothing in it yet.
        QTRY_VERIFY_WITH_TIMEOUT(parNomRecherche->catalogueRecu(), attenteStockage);
        QCOMPARE(noms(parNomRecherche->liste()), parNom);
        QTest::keyClicks(parNomRecherche->champ(), u"ELIX"_s);
        // Case and accents are both folded in this search: "ELIX" finds "Élixir". The filter
        // inside a class is stricter, where "boite" does not find "boîte".
        QCOMPARE(noms(parNomRecherche->liste()), QStringList{u"Élixir Sans DCI"_s});
        // The list receives the query as typed, not in its folded form.
        QCOMPARE(parNomRecherche->liste()->recherche(), u"ELIX"_s);
        // The INN is not searched here.
        parNomRecherche->champ()->setText(u"amoxicilline"_s);
        QVERIFY(noms(parNomRecherche->liste()).isEmpty());
        QTest::mouseClick(parNomRecherche->boutonEffacer(), Qt::LeftButton);
        QCOMPARE(noms(parNomRecherche->liste()), parNom);
        QTest::mouseClick(parNomRecherche->boutonRetour(), Qt::LeftButton);
        // Retried because the page may leave the navigator only after the click has returned.
        QTRY_COMPARE(e.page->navigateur(0)->profondeur(), 1);

        e.page->_onItemTapped(1);
        QTest::mouseClick(premierePage<OngletMedicaments>(e.page, 1)->boutonRecherche(),
                          Qt::LeftButton);
        auto* parDci = pageCourante<DCISearch>(e.page, 1);
        QVERIFY(parDci != nullptr);
        QCOMPARE(parDci->champ()->placeholderText(), u"D.C.I."_s);
        QTRY_VERIFY_WITH_TIMEOUT(parDci->catalogueRecu(), attenteStockage);
        QVERIFY(parDci->liste()->parDci());
        // An unaccented query and an accented one in capitals must give the same rows, so both
        // sides of the comparison are folded.
        for (const QString& requete : {u"paracetamol"_s, u"PARACÉTAMOL"_s}) {
            parDci->champ()->setText(requete);
            QCOMPARE(noms(parDci->liste()), (QStringList{u"Doliprane"_s, u"Efferalgan"_s}));
        }
        // The trailing blank is part of the query and is not trimmed: it removes Doliprane, which
        // the same word without the blank finds.
        parDci->champ()->setText(u"paracetamol "_s);
        QCOMPARE(noms(parDci->liste()), QStringList{u"Efferalgan"_s});
        // A row unfolds; typing a letter and deleting it folds it again.
        parDci->champ()->setText(u"amox"_s);
        QCOMPARE(noms(parDci->liste()), (QStringList{u"Amoxil"_s, u"Augmentin"_s}));
        // Row 1 is Augmentin. Typing makes the query "amoxi", which both INNs still contain, and
        // deleting brings "amox" back. The rows are thus the same before and after, and the row
        // must fold because the query changed, not because it left the list.
        parDci->liste()->basculer(1);
        QTest::keyClick(parDci->champ(), Qt::Key_I);
        QTest::keyClick(parDci->champ(), Qt::Key_Backspace);
        QCOMPARE(parDci->liste()->ouvert(), std::nullopt);
        appliquerLangue(u"de"_s);
        QTRY_COMPARE(parDci->champ()->placeholderText(), u"Wirkstoff"_s);
        // A change of language renews the hint of the field but must leave the typed query alone.
        QCOMPARE(parDci->champ()->text(), u"amox"_s);
    }

    // Data that cannot be read (the databases will not open: no key yet) show the failure
    // and a button in each sub-tab, the search and the favourites, never an endless wait;
    // once they can be read, the button reads them.
    void lectureEnEchec_reessayer() {
        // The databases are closed before the key is forgotten, so that the next read has to open
        // them again and fails. The base installed by init stays on disk and is what the retries
        // read later.
        BancEssai::fermerBases();
        base_chiffree::oublierCle();
        Ecran e = ouvrir();
        auto* onglet = premierePage<OngletMedicaments>(e.page, 0);
        // QTRY_COMPARE wants both sides of one type, hence the cast to QWidget*. Comparing the
        // page on display, not just the existence of the failure view, proves that the user sees
        // it.
        QTRY_COMPARE_WITH_TIMEOUT(onglet->pageListe(), static_cast<QWidget*>(onglet->echecListe()),
                                  attenteStockage);
        QCOMPARE(onglet->echecListe()->texte()->text(),
                 u"Les données enregistrées n’ont pas pu être lues."_s);
        QCOMPARE(onglet->echecListe()->bouton()->text(), u"Réessayer"_s);
        QTest::mouseClick(onglet->etiquetteSousOnglet(1), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(onglet->pageSousOnglet(),
                                  static_cast<QWidget*>(onglet->echecResume()), attenteStockage);
        QTest::mouseClick(onglet->boutonRecherche(), Qt::LeftButton);
        // This page stays open in the first tab while the favourites are shown, so the pointer is
        // used again after coming back to that tab.
        auto* recherche = pageCourante<MedicamentSearch>(e.page, 0);
        QVERIFY(recherche != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(recherche->echec(), attenteStockage);
        e.page->_onItemTapped(2);
        auto* favoris = premierePage<FavorisBody>(e.page, 2);
        QTRY_VERIFY_WITH_TIMEOUT(favoris->vueEchec()->isVisible(), attenteStockage);
        // An unreadable base must not pass for an empty set of favourites.
        QVERIFY(!favoris->texteVide()->isVisible());

        // With the key back, each view is retried through its own button: the favourites, the
        // search, the category summary, then the list.
        _banc.activerCle();
        QTest::mouseClick(favoris->vueEchec()->bouton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(favoris->texteVide()->isVisible(), attenteStockage);
        e.page->_onItemTapped(0);
        QTest::mouseClick(recherche->vueEchec()->bouton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(recherche->catalogueRecu(), attenteStockage);
        QCOMPARE(noms(recherche->liste()), parNom);
        // The search page covers the sub-tabs, so it has to close before their retry buttons can
        // be clicked.
        QTest::mouseClick(recherche->boutonRetour(), Qt::LeftButton);
        QTRY_COMPARE(e.page->navigateur(0)->profondeur(), 1);
        // The second sub-tab is still the chosen one from before the search, so its failure view
        // is the one on display.
        QTest::mouseClick(onglet->echecResume()->bouton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(onglet->grille()->aUnResume(), attenteStockage);
        QCOMPARE(onglet->pageSousOnglet(), static_cast<QWidget*>(onglet->grille()));
        // The list sits in the other sub-tab, which must be shown before its button is clicked.
        QTest::mouseClick(onglet->etiquetteSousOnglet(0), Qt::LeftButton);
        QTest::mouseClick(onglet->echecListe()->bouton(), Qt::LeftButton);
        attendreListe(onglet);
        QCOMPARE(noms(onglet->liste()), parNom);
    }

    // The favourites tab follows a favourite toggled elsewhere; its cards open and close.
    void favoris() {
        Ecran e = ouvrir();
        e.page->_onItemTapped(2);
        auto* favoris = premierePage<FavorisBody>(e.page, 2);
        QVERIFY(favoris->texteVide()->isVisible());
        // The reference belongs to the controller registered for this test and is valid until
        // cleanup drops it.
        FavorisBloc& bloc = controleur().theFavorisBloc();
        const QList<Medicament> catalogue = attendre(controleur().listeMedicaments());
        attendre(bloc.addNewFav(catalogue.at(2))); // Doliprane, from another view
        // The tab is not told directly: it follows the shared favourites, so the card may appear
        // only after the write has been reported.
        QTRY_COMPARE(favoris->cartes().size(), 1);
        QVERIFY(!favoris->texteVide()->isVisible());
        QWidget* carte = favoris->cartes().first();
        QCOMPARE(carte->property("nom").toString(), u"Doliprane"_s);
        // A closed card has no details button at all, so looking for it by object name tells
        // closed from open.
        QVERIFY(carte->findChild<QPushButton*>(u"details"_s) == nullptr);

        QTest::mouseClick(carte->findChild<QWidget*>(u"teteCarte"_s), Qt::LeftButton);
        QTRY_VERIFY(favoris->estOuverte(catalogue.at(2)));
        QTRY_COMPARE(favoris->cartes().size(), 1);
        // Fetched again because opening a card may replace its widget; the earlier pointer must
        // not be used after the click.
        carte = favoris->cartes().first();
        auto* details = carte->findChild<QPushButton*>(u"details"_s);
        QVERIFY(details != nullptr);
        QCOMPARE(carte->findChild<QLabel*>(u"dci"_s)->text(), u"paracétamol"_s);
        QTest::mouseClick(details, Qt::LeftButton);
        auto* page = pageCourante<DetailsMedicament>(e.page, 2);
        QVERIFY(page != nullptr);
        QCOMPARE(page->oneMed().nom(), u"Doliprane"_s);
        // Its lookup in the base ends before the base goes.
        QTRY_VERIFY_WITH_TIMEOUT(page->medFuture().isFinished(), attenteStockage);
        // Tapping the current tab closes the details page and uncovers the cards again.
        e.page->_onItemTapped(2);

        // The card's star removes it: the no-favourite text comes back.
        QTRY_COMPARE(favoris->cartes().size(), 1);
        // The star is taken from the card now on display, not from the one opened earlier, and
        // must be lit first: the click toggles it, and on an unlit star it would add instead of
        // remove.
        auto* etoile = favoris->cartes().first()->findChild<details_medicament::EtoileFavori*>();
        QVERIFY(etoile->favori());
        QTest::mouseClick(etoile, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(favoris->texteVide()->isVisible(), attenteStockage);
        QVERIFY(favoris->cartes().isEmpty());

        // Its back arrow closes the medicines page.
        QTest::mouseClick(favoris->boutonRetour(), Qt::LeftButton);
        QTRY_COMPARE(e.fenetre->navigateur->profondeur(), 1);
    }

    // The reset entry closes the medicines page and downloads the base again, which every
    // tab still open shows at once.
    void reinitialisation() {
        QFile petit(fixture());
        QVERIFY(petit.open(QIODevice::ReadOnly));
        // The ordered variant keeps the keys in the order of the file, so the document served
        // differs from the fixture only by the medicines removed.
        auto document = nlohmann::ordered_json::parse(petit.readAll().toStdString());
        auto& medicaments = document["medicaments"];
        // Keeps the first two records in file order, Doliprane and Efferalgan, the very names
        // expected at the end. Two rows instead of seven make the new base easy to tell from the
        // installed one.
        medicaments.erase(medicaments.begin() + 2, medicaments.end());
        // The service must be running with its answer ready before the reset entry is triggered,
        // since the download starts from there.
        _banc.demarrerService();
        _banc.servir(u"medBaseJSON.php"_s, QByteArray::fromStdString(document.dump()));

        // An INN tab that stays open meanwhile.
        FenetreTest autre(medicament_page_body::dciBody(), QSize(400, 700));
        // The body is the first page of this second window, outside any medicines page, so it
        // outlives the one that the reset closes.
        auto* dci = qobject_cast<OngletMedicaments*>(autre.navigateur->page(0));
        attendreListe(dci);
        // The starting point of the test: the full small base is on display, so a later list of
        // two can only come from the download.
        QCOMPARE(dci->liste()->modele()->liste()->size(), 7);

        Ecran e = ouvrir();
        auto* onglet = premierePage<OngletMedicaments>(e.page, 0);
        QCOMPARE(onglet->menu()->actions().first()->text(), u"Réinitialiser"_s);
        // Read before the trigger. The test then expects exactly one step more, so a reset that
        // announced its new base twice would be caught if the second step came before the check.
        const int revision = controleur().revisionBase().valeur();
        onglet->menu()->actions().first()->trigger();
        // From here the medicines page is gone, and neither its pointer nor the tab taken from it
        // may be used.
        QTRY_COMPARE(e.fenetre->navigateur->profondeur(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(controleur().revisionBase().valeur(), revision + 1,
                                  attenteStockage);
        QTRY_COMPARE_WITH_TIMEOUT(noms(dci->liste()),
                                  (QStringList{u"Doliprane"_s, u"Efferalgan"_s}), attenteStockage);
    }

    void captures() {
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        // Comes after the skip, so an ordinary run creates no folder.
        QDir().mkpath(dossier);
        // The short wait lets layout and painting settle before the grab. Files are named by
        // screen, then language, as in onglet_nom_fr.png. A failed save leaves only this lambda:
        // it is recorded as a failure, and the following pictures are still attempted.
        const auto prendre = [&](QWidget* fenetre, const QString& nom, const QString& langue) {
            QTest::qWait(150);
            QVERIFY(fenetre->grab().save(dossier + u'/' + nom + u'_' + langue + u".png"_s));
        };
        // Index 40 exists because init leaves the asset path unset for this test, so the shipped
        // base is installed; the small one has only seven medicines. The favourite is added once,
        // before the loop, so each language finds exactly one card.
        attendre(controleur().theFavorisBloc().addNewFav(
            attendre(controleur().listeMedicaments()).at(40)));
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            // Set before the window opens, so its screens are built in that language; the window
            // is destroyed at the end of each turn.
            appliquerLangue(langue);
            Ecran e = ouvrir();
            QWidget* fenetre = &e.fenetre->fenetre;
            auto* nom = premierePage<OngletMedicaments>(e.page, 0);
            attendreListe(nom);
            prendre(fenetre, u"onglet_nom"_s, langue);
            nom->choisirSousOnglet(1);
            QTRY_VERIFY_WITH_TIMEOUT(nom->grille()->aUnResume(), attenteStockage);
            prendre(fenetre, u"onglet_nom_classes"_s, langue);
            // The category is named by its French key whatever the language on display.
            nom->grille()->ouvrir(u"Antibactériens"_s);
            prendre(fenetre, u"subcategories_page"_s, langue);
            auto* sousClasses = pageCourante<SubcategoriesPage>(e.page, 0);
            sousClasses->ouvrir(sousClasses->_getFilteredSubClasses().first());
            auto* classe = pageCourante<MedicamentsByClassePage>(e.page, 0);
            // Unfolds the first row so that the picture shows an open entry too.
            classe->liste()->basculer(0);
            prendre(fenetre, u"medicaments_by_classe_page"_s, langue);
            e.page->_onItemTapped(1);
            auto* dci = premierePage<OngletMedicaments>(e.page, 1);
            attendreListe(dci);
            prendre(fenetre, u"onglet_dci"_s, langue);
            dci->ouvrirRecherche();
            auto* recherche = pageCourante<DCISearch>(e.page, 1);
            QTRY_VERIFY_WITH_TIMEOUT(recherche->catalogueRecu(), attenteStockage);
            recherche->champ()->setText(u"amox"_s);
            prendre(fenetre, u"recherche_dci"_s, langue);
            e.page->_onItemTapped(2);
            auto* favoris = premierePage<FavorisBody>(e.page, 2);
            // The card must be there before it is clicked, since first() needs a list that is not
            // empty.
            QTRY_COMPARE_WITH_TIMEOUT(favoris->cartes().size(), 1, attenteStockage);
            QTest::mouseClick(favoris->cartes().first()->findChild<QWidget*>(u"teteCarte"_s),
                              Qt::LeftButton);
            prendre(fenetre, u"onglet_favoris"_s, langue);
        }
    }
};

// Creates the QApplication that widgets need and runs the test slots. The moc file included after
// it is required because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestOngletsMedicaments)
#include "test_onglets_medicaments.moc"
