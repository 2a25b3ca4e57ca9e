// The pharmacy details page: its texts in the three languages, its call, map and mail
// actions as they reach the launcher, the map button disabled for the no-information
// marker, the back button, and the page opened above the whole section.

#include "banc_essai.h"
#include "ecrans/commun/tuile_lien.h"
#include "ecrans/liste_fiche/fiche/dans_panneau.h"
#include "ecrans/pharmacies/details_pharmacie.h"
#include "ecrans/pharmacies/pharmacies_page_body.h"
#include "faux_lanceur_url.h"
#include "fenetre_test.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The defaults feed several cases: two numbers split by a comma, and a location padded with blanks
// so that textes() can check the trimming.
Pharmacie pharmacie(const QString& contact = u"699 00 00 00, 677 11 22 33"_s,
                    const QString& coordonnees = u"4.05, 9.7"_s) {
    return Pharmacie({.nom = u"Pharmacie du Lac"_s,
                      .region = u"Extrême-Nord"_s,
                      .ville = u"Maroua"_s,
                      .emplacement = u"  Face au marché central "_s,
                      .contact = contact,
                      .coordonnees = coordonnees});
}

// Looks the label up by object name at any depth. A missing one gives "<absent>", so the
// comparison fails with a readable value instead of dereferencing null.
QString texte(const QWidget* racine, const QString& nom) {
    const auto* etiquette = racine->findChild<QLabel*>(nom);
    return etiquette != nullptr ? etiquette->text() : u"<absent>"_s;
}

// All the captions share the object name "libelle". findChildren walks the tree in child order, so
// comparing the list checks the order of the rows as well as their wording.
QStringList libelles(const QWidget* racine) {
    QStringList resultat;
    for (const QLabel* libelle : racine->findChildren<QLabel*>(u"libelle"_s))
        resultat.append(libelle->text());
    return resultat;
}

} // namespace

class TestDetailPharmacie final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    // One fake serves every case of the class, so its recorded calls and its failure mode carry
    // over until init() resets them.
    FauxLanceurUrl _lanceur;

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. textes() ends in German and
    // lancementEchoue_rienNeChange() leaves the launcher failing; without the reset, later cases
    // that expect French texts would depend on the order of the run.
    void init() {
        appliquerLangue(u"fr"_s);
        _lanceur.vider();
        _lanceur.definirReponse(true);
        _lanceur.definirEnPanne(false);
    }

    // The French captions carry a no-break space (U+00A0) before the colon, which a plain space
    // would not match; the English and German ones have none.
    void textes_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QStringList>("libelles");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("sansInfo");
        QTest::addColumn<QString>("carte");
        QTest::newRow("fr") << u"fr"_s << u"Détails de la pharmacie"_s
                            << QStringList{u"Nom de la pharmacie\u00A0:"_s,
                                           u"Région\u00A0:"_s,
                                           u"Ville\u00A0:"_s,
                                           u"Emplacement\u00A0:"_s,
                                           u"Contact\u00A0:"_s,
                                           u"Coordonnées\u00A0:"_s}
                            << u"Extrême-Nord"_s << u"Pas d'information disponible"_s
                            << u"Ouvrir dans Google Maps"_s;
        QTest::newRow("en") << u"en"_s << u"Pharmacy details"_s
                            << QStringList{u"Pharmacy name:"_s, u"Region:"_s,  u"City:"_s,
                                           u"Location:"_s,      u"Contact:"_s, u"Coordinates:"_s}
                            << u"Far North"_s << u"No information available"_s
                            << u"Open in Google Maps"_s;
        // The region stays "Extrême-Nord" here, while the English row expects "Far North": German
        // shows the name as the data gives it.
        QTest::newRow("de")
            << u"de"_s << u"Apothekendetails"_s
            << QStringList{u"Name der Apotheke:"_s, u"Region:"_s,     u"Stadt:"_s, u"Lage:"_s,
                           u"Kontakt:"_s,           u"Koordinaten:"_s}
            << u"Extrême-Nord"_s << u"Keine Information verfügbar"_s << u"In Google Maps öffnen"_s;
    }
    void textes() {
        QFETCH(QString, langue);
        QFETCH(QString, titre);
        QFETCH(QStringList, libelles);
        QFETCH(QString, region);
        QFETCH(QString, sansInfo);
        QFETCH(QString, carte);
        FenetreTest f(new QWidget, {420, 760});
        // The marker is always the French phrase, as data, whatever the language on screen. The
        // label shows its translation: the "en" row expects "No information available".
        auto* page = new DetailPharmacie(pharmacie(u"699"_s, u"Pas d'information disponible"_s));
        f.navigateur->push(page);
        // Built in French, then switched: every text follows the language.
        appliquerLangue(langue);
        // The title is polled because the switch may need the event loop to reach the page. The
        // comparisons below do not wait, so they rely on the other texts having changed by the
        // time the title has.
        QTRY_COMPARE(texte(page, u"titre"_s), titre);
        // The :: is needed: the fetched variable of the same name hides the helper function.
        QCOMPARE(::libelles(page), libelles);
        QCOMPARE(texte(page, u"nomPharmacie"_s), u"Pharmacie du Lac"_s);
        QCOMPARE(texte(page, u"valeurNom"_s), u"Pharmacie du Lac"_s);
        QCOMPARE(texte(page, u"valeurRegion"_s), region);
        QCOMPARE(texte(page, u"valeurVille"_s), u"Maroua"_s);
        QCOMPARE(texte(page, u"valeurEmplacement"_s), u"Face au marché central"_s);
        QCOMPARE(texte(page, u"valeurCoordonnees"_s), sansInfo);
        auto* bouton = page->findChild<QPushButton*>(u"boutonCarte"_s);
        QCOMPARE(bouton->text(), carte);
        // The exact marker: the map cannot be opened.
        QVERIFY(!bouton->isEnabled());
        QTest::mouseClick(bouton, Qt::LeftButton);
        // Leaves time for a deferred launch to show up; checked at once, the empty list could pass
        // merely for being too early.
        QTest::qWait(20);
        QVERIFY(_lanceur.appels().isEmpty());
    }

    void emplacementVide_sansInformation() {
        // The city is left out and the location holds only blanks. Location and coordinates fall
        // back to the no-information text, whereas an absent city stays empty.
        Pharmacie vide({.nom = u"Pharmacie X"_s, .emplacement = u"  "_s, .coordonnees = {}});
        DetailPharmacie page(vide);
        QCOMPARE(texte(&page, u"valeurEmplacement"_s), u"Pas d'information disponible"_s);
        QCOMPARE(texte(&page, u"valeurCoordonnees"_s), u"Pas d'information disponible"_s);
        QCOMPARE(texte(&page, u"valeurVille"_s), QString());
        // Only the exact marker disables the button; the map ignores an empty text.
        QVERIFY(page.findChild<QPushButton*>(u"boutonCarte"_s)->isEnabled());
    }

    // A comma separates numbers, a slash does not. Blanks are dropped and +237 goes in front
    // unless already there: "699 00 00 00" becomes "+237699000000".
    void boutonsDAppel_data() {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QStringList>("numeros");
        QTest::newRow("deux numéros en groupes")
            << u"699 00 00 00, 677 11 22 33"_s
            << QStringList{u"+237699000000"_s, u"+237677112233"_s};
        QTest::newRow("barre oblique: un seul bouton")
            << u"699 00 00 00 / 677 11 22 33"_s << QStringList{u"+237699000000/677112233"_s};
        QTest::newRow("indicatif déjà là")
            << u"+237 699 00 00 00"_s << QStringList{u"+237699000000"_s};
    }
    void boutonsDAppel() {
        QFETCH(QString, contact);
        QFETCH(QStringList, numeros);
        DetailPharmacie page(pharmacie(contact));
        QStringList vus;
        // Buttons are found by type, so the list checks their count and order too. The page is
        // never shown, as the texts can be read without a window.
        for (const TuileLien* bouton : page.findChildren<TuileLien*>())
            vus.append(bouton->text());
        QCOMPARE(vus, numeros);
    }

    // Each action of the page, and the one link it hands to the launcher.
    void actions_data() {
        QTest::addColumn<QString>("coordonnees");
        QTest::addColumn<QString>("action"); // "appel" taps the second call button
        QTest::addColumn<QStringList>("appels");
        QTest::newRow("second numéro")
            << u"4.05, 9.7"_s << u"appel"_s << QStringList{u"ouvrir defaut tel:+237677112233"_s};
        // Each expected entry starts with the way of opening: "externe" for the map, "defaut" for
        // calls and mail. The blank after the comma is dropped and the comma is encoded as %2C.
        QTest::newRow("carte") << u"4.05, 9.7"_s << u"boutonCarte"_s
                               << QStringList{u"ouvrir externe "
                                              "https://www.google.com/maps/search/"
                                              "?api=1&query=4.05%2C9.7"_s};
        // Outer blanks go, but the digits stay as written: 9.70 keeps its final zero, so the query
        // must not come from a reformatted number.
        QTest::newRow("carte, blancs autour")
            << u" -4.05 ,9.70 "_s << u"boutonCarte"_s
            << QStringList{
                   u"ouvrir externe https://www.google.com/maps/search/?api=1&query=-4.05%2C9.70"_s};
        // Decimal commas make four pieces where two are expected, and the semicolon row has no
        // comma to split on. Both expect an enabled button whose click launches nothing.
        QTest::newRow("carte, virgules décimales")
            << u"3,8667, 11,5167"_s << u"boutonCarte"_s << QStringList{};
        QTest::newRow("carte, point-virgule")
            << u"3.8667; 11.5167"_s << u"boutonCarte"_s << QStringList{};
        QTest::newRow("bande e-mail")
            << u"4.05, 9.7"_s << u"bandeMail"_s
            << QStringList{
                   u"ouvrir defaut mailto:contact@sorvane.example?subject=Sorvane%20App."_s};
    }
    void actions() {
        QFETCH(QString, coordonnees);
        QFETCH(QString, action);
        QFETCH(QStringList, appels);
        FenetreTest f(new QWidget, {420, 760});
        auto* page = new DetailPharmacie(pharmacie(u"699 00 00 00, 677 11 22 33"_s, coordonnees));
        f.navigateur->push(page);
        // value(1) gives null when there are fewer than two call buttons, which the check below
        // reports instead of an out-of-range access.
        QAbstractButton* bouton = action == u"appel" ? page->findChildren<TuileLien*>().value(1)
                                                     : page->findChild<QAbstractButton*>(action);
        QVERIFY(bouton != nullptr);
        QTRY_VERIFY(bouton->isVisible());
        QVERIFY(bouton->isEnabled());
        QTest::mouseClick(bouton, Qt::LeftButton);
        // An empty list needs a fixed wait, since polling for "nothing" would succeed immediately.
        // Otherwise the whole summary is compared, so an extra launch fails as well.
        if (appels.isEmpty()) {
            QTest::qWait(50);
            QVERIFY(_lanceur.appels().isEmpty());
        } else {
            QTRY_COMPARE(_lanceur.resume(), appels);
        }
        // Nothing on the page changes, whatever the launch gave.
        QCOMPARE(f.navigateur->pageCourante(), page);
    }

    void lancementEchoue_rienNeChange() {
        _lanceur.definirEnPanne(true);
        FenetreTest f(new QWidget, {420, 760});
        auto* page = new DetailPharmacie(pharmacie());
        f.navigateur->push(page);
        QTRY_VERIFY(page->isVisible());
        QTest::mouseClick(page->findChild<QAbstractButton*>(u"bandeMail"_s), Qt::LeftButton);
        // A failed launch is still recorded, which shows that the click reached the launcher.
        QTRY_COMPARE(_lanceur.appels().size(), 1);
        QTest::qWait(20);
        QCOMPARE(f.navigateur->pageCourante(), page);
        // The window's first page plus this one make 2; an error page pushed on top would make 3.
        QCOMPARE(f.navigateur->profondeur(), 2);
    }

    void retour() {
        FenetreTest f(new QWidget, {420, 760});
        auto* page = new DetailPharmacie(pharmacie());
        f.navigateur->push(page);
        auto* retour = page->findChild<QToolButton*>(u"retour"_s);
        QTRY_VERIFY(retour->isVisible());
        QTest::mouseClick(retour, Qt::LeftButton);
        // Read without polling, so the depth must already have dropped when the click returns.
        QCOMPARE(f.navigateur->profondeur(), 1);
    }

    void dansUnPanneau_sansRetour() {
        FenetreTest f(new QWidget, {900, 760});
        auto* page = new DetailPharmacie(pharmacie());
        // The page goes into the panel and is not pushed on the navigator.
        auto* panneau = new DansPanneau(page, f.navigateur->pageCourante());
        panneau->resize(420, 700);
        panneau->show();
        // Must come before the check on the back button: a child of a hidden page is never
        // visible, so that check would pass without proving anything.
        QTRY_VERIFY(page->isVisible());
        QVERIFY(!page->findChild<QToolButton*>(u"retour"_s)->isVisible());
    }

    // From a list inside a section's own navigator, the details open on the root one.
    void ouvrirPharmacie_surLaRacine() {
        // Two nested navigators: the section is the window's first page and holds the list, so
        // both start at depth 1.
        auto* section = new Navigateur;
        FenetreTest f(section, {420, 760});
        auto* liste = new QWidget;
        section->push(liste);
        pharmacies_page_body::ouvrirPharmacie(liste, pharmacie());
        QTRY_COMPARE(f.navigateur->profondeur(), 2);
        auto* page = qobject_cast<DetailPharmacie*>(f.navigateur->pageCourante());
        QVERIFY(page != nullptr);
        QCOMPARE(page->pharmacie().nom(), u"Pharmacie du Lac"_s);
        // Had the page opened in the navigator nearest to the list, this depth would be 2 and the
        // root's would still be 1.
        QCOMPARE(section->profondeur(), 1);
    }
};

QTEST_MAIN(TestDetailPharmacie)
#include "test_details_pharmacie.moc"
