// The facility details page: which cards show, the links its tiles, map button and footer
// hand to the launcher, copying the coordinates, its texts in the three languages, the
// shrinking header, the way in from a facility list and the way out.

#include "banc_essai.h"
#include "donnees/commun/constantes.h"
#include "ecrans/commun/tuile_lien.h"
#include "ecrans/infrastructures/details_infrastructure.h"
#include "ecrans/infrastructures/infrastructures_page_body.h"
#include "ecrans/liste_fiche/fiche/dans_panneau.h"
#include "faux_lanceur_url.h"
#include "fenetre_test.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/demande_retour.h"
#include "socle_ui/route_modale.h"
#include "socle_ui/tiroir.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Stored placeholder for a value the facility lacks. The page compares against this French text,
// so `sansInformation()` uses it to make cards disappear, and `sansInformations` expects it on the
// clipboard even when the page shows its English version.
const QString sansInfo = u"Pas d'information disponible"_s;

// Every field is filled. The two phones and two e-mails fix the tile positions used by
// `liens_data`: 0 and 1 are phones, 2 and 3 e-mails, 4 the web site. Changing the number of
// entries here shifts those indexes.
Infrastructure hopital() {
    return Infrastructure({
        .nom = u"Hôpital Laquintinie"_s,
        .region = u"Nord-Ouest"_s,
        .ville = u"Bamenda"_s,
        .type = u"Hospital"_s,
        .emplacement = u"Akwa"_s,
        .contact = u"233 42 38 62, 699 00 00 01"_s,
        .coordonnees = u"4.0500, 9.7000"_s,
        .services = u"Urgences, Maternité"_s,
        .eMail = u"contact@laquintinie.cm, direction@laquintinie.cm"_s,
        .siteWeb = u"www.laquintinie.cm"_s,
        .responsable = u"Dr Ngo Bassa"_s,
        .infoComp = u"Sur rendez-vous"_s,
        .heures = u"24h/24 - 7j/7"_s,
        .logo = u"logo"_s,
    });
}

// The opposite of `hopital()`: name, region, town and type are real, the nine other text fields
// hold the placeholder and the logo is empty.
Infrastructure sansInformation() {
    return Infrastructure({
        .nom = u"Dispensaire d'Évodoula"_s,
        .region = u"Centre"_s,
        .ville = u"Évodoula"_s,
        .type = u"Dispensaire"_s,
        .emplacement = sansInfo,
        .contact = sansInfo,
        .coordonnees = sansInfo,
        .services = sansInfo,
        .eMail = sansInfo,
        .siteWeb = sansInfo,
        .responsable = sansInfo,
        .infoComp = sansInfo,
        .heures = sansInfo,
        .logo = {},
    });
}

// Collects card captions through their shared object name. The search goes through the whole
// widget tree and ignores visibility, so a card that is built but hidden would still be counted.
QStringList legendes(const QWidget* page) {
    QStringList textes;
    for (QLabel* l : page->findChildren<QLabel*>(u"legende"_s))
        textes.append(l->text());
    return textes;
}

// The link tiles of the contact cards, top to bottom.
QList<TuileLien*> tuiles(const QWidget* page) {
    // The order comes from the widget tree, not from screen positions, so it matches the cards
    // only as long as the tiles are created from top to bottom.
    return page->findChildren<TuileLien*>();
}

QStringList textesTuiles(const QList<TuileLien*>& liste) {
    QStringList resultat;
    for (const TuileLien* t : liste)
        resultat.append(t->text());
    return resultat;
}

// Saves a picture only when SORVANE_CAPTURES names a folder that exists or can be created. The
// result of the save is ignored, so a picture that can't be written doesn't fail a test.
void capturer(QWidget* fenetre, const QString& nom) {
    const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
    if (!dossier.isEmpty() && QDir().mkpath(dossier))
        fenetre->grab().save(QDir(dossier).filePath(nom + u".png"_s));
}

} // namespace

class TestDetailsInfrastructure final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    // One launcher serves all the tests and records their calls, which is why `init()` must empty
    // it each time.
    FauxLanceurUrl _lanceur;

private Q_SLOTS:
    // Without animations, the tests can read stack depth and visibility right after a push or a
    // back gesture.
    void initTestCase() { RouteModale::definirAnimationsActives(false); }
    // Qt Test calls this before each test function and again before each data row. It undoes what
    // a previous run left behind, such as German from `textes` or the failing launcher from
    // `lienEnEchec`.
    void init() {
        appliquerLangue(u"fr"_s);
        _lanceur.vider();
        _lanceur.definirReponse(true);
        _lanceur.definirEnPanne(false);
    }

    void cartesAffichees() {
        auto* page = new DetailsInfrastructure(hopital());
        FenetreTest f(page, QSize(420, 800));
        // Nine cards for more than nine fields: the two phones share one card, as do the two
        // e-mails, and neither the type nor the further information has one.
        QCOMPARE(legendes(page).size(), 9);
        // Spaces go and the country code comes first; one tile per entry.
        QCOMPARE(textesTuiles(tuiles(page)),
                 (QStringList{u"+237233423862"_s, u"+237699000001"_s, u"contact@laquintinie.cm"_s,
                              u"direction@laquintinie.cm"_s, u"www.laquintinie.cm"_s}));
        QCOMPARE(page->findChild<QLabel*>(u"nom"_s)->text(), u"Hôpital Laquintinie"_s);
        QVERIFY(page->findChild<QPushButton*>(u"boutonCarte"_s)->isEnabled());
        // The type and the further information are not shown.
        for (QLabel* l : page->findChildren<QLabel*>())
            QVERIFY2(l->text() != u"Sur rendez-vous"_s && l->text() != u"Hospital"_s,
                     qPrintable(l->text()));
    }

    // Every tap reaches the launcher with its link.
    void liens_data() {
        // Each row names its target in one of two ways: an index of 0 or more picks a link tile,
        // while -1 means the button is looked up by object name.
        QTest::addColumn<QString>("bouton"); // a button's name, when index is -1
        QTest::addColumn<int>("index");      // of the tile
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("mode");
        // The second phone is tapped, not the first, to show that each tile carries its own entry:
        // "699 00 00 01" becomes tel:+237699000001.
        QTest::newRow("appel") << QString() << 1 << u"tel:+237699000001"_s << u"defaut"_s;
        QTest::newRow("e-mail") << QString() << 3
                                << u"mailto:direction@laquintinie.cm?subject=Sorvane%20App."_s
                                << u"defaut"_s;
        QTest::newRow("site web") << QString() << 4 << u"https://www.laquintinie.cm"_s
                                  << u"integre"_s;
        // The coordinates "4.0500, 9.7000" lose their space and their comma is encoded, giving
        // 4.0500%2C9.7000.
        QTest::newRow("carte")
            << u"boutonCarte"_s << -1
            << u"https://www.google.com/maps/search/?api=1&query=4.0500%2C9.7000"_s << u"externe"_s;
        // The footer writes to the application's own contact address, not to the facility's.
        QTest::newRow("pied de page")
            << u"piedMail"_s << -1
            << u"mailto:"_s + constantes::adresseContact + u"?subject=Sorvane%20App."_s
            << u"defaut"_s;
    }
    void liens() {
        QFETCH(QString, bouton);
        QFETCH(int, index);
        QFETCH(QString, url);
        QFETCH(QString, mode);
        auto* page = new DetailsInfrastructure(hopital());
        FenetreTest f(page, QSize(420, 800));
        // Both branches need a common type. A button that isn't found stays null through the cast,
        // and the next check then ends the test before the click.
        QAbstractButton* cible =
            index < 0 ? static_cast<QAbstractButton*>(page->findChild<QPushButton*>(bouton))
                      : tuiles(page).at(index);
        QVERIFY(cible != nullptr);
        cible->click();
        // A web site is first asked about, then opened.
        QTRY_VERIFY(!_lanceur.appels().isEmpty() &&
                    _lanceur.appels().constLast().methode == u"ouvrir"_s);
        // The last call is read, not the first, because a web site produces an earlier call before
        // "ouvrir".
        QCOMPARE(_lanceur.appels().constLast().url, url);
        QCOMPARE(_lanceur.appels().constLast().mode, mode);
    }

    // A launcher that fails changes nothing on the page.
    void lienEnEchec() {
        _lanceur.definirEnPanne(true);
        auto* page = new DetailsInfrastructure(hopital());
        FenetreTest f(page, QSize(420, 800));
        tuiles(page).at(0)->click();
        // Waiting for the recorded call proves that the failing launcher was really reached;
        // otherwise the missing message bar below would prove nothing.
        QTRY_COMPARE(_lanceur.appels().size(), 1);
        QCOMPARE(BarreMessage::courante(page), nullptr);
    }

    void sansInformations() {
        auto* page = new DetailsInfrastructure(sansInformation());
        FenetreTest f(page, QSize(420, 800));
        // Only the name and the coordinates, and the footer.
        QCOMPARE(legendes(page), (QStringList{u"Nom\u00a0:"_s, u"Coordonnées\u00a0:"_s}));
        QVERIFY(tuiles(page).isEmpty());
        auto* carte = page->findChild<QPushButton*>(u"boutonCarte"_s);
        // Placeholder coordinates keep their card but leave the map button disabled, as there is
        // no place to open.
        QVERIFY(!carte->isEnabled());

        // Switching the language after the page is built makes the displayed text differ from the
        // stored one, which the copy check below relies on.
        appliquerLangue(u"en"_s);
        auto* valeur = page->findChild<QPushButton*>(u"valeurCoordonnees"_s);
        QTRY_COMPARE(valeur->text(), u"No information available"_s);
        // The stored text is copied, not the translation shown.
        valeur->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), sansInfo);
        QVERIFY(BarreMessage::courante(page) != nullptr);
        QCOMPARE(BarreMessage::courante(page)->texte(), u"Coordinates copied"_s);
        QCOMPARE(BarreMessage::courante(page)->duree(), std::chrono::milliseconds(700));
        // Copying goes through the clipboard alone and must not reach the launcher.
        QVERIFY(_lanceur.appels().isEmpty());
    }

    // The captions are listed in card order, since `textes` compares the whole list and not just
    // its contents.
    void textes_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QStringList>("attendues");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("boutonCarte");
        // French captions put a no-break space before the colon, except "e-mail.:", which is the
        // same in all three languages.
        QTest::newRow("fr") << u"fr"_s << u"Détails de l'infrastructure"_s
                            << QStringList{u"Nom\u00a0:"_s,        u"Emplacement\u00a0:"_s,
                                           u"Tél.\u00a0:"_s,       u"e-mail.:"_s,
                                           u"Site web\u00a0:"_s,   u"Heures d'ouverture\u00a0:"_s,
                                           u"Service(s)\u00a0:"_s, u"Responsable\u00a0:"_s,
                                           u"Coordonnées\u00a0:"_s}
                            << u"Nord-Ouest"_s << u"Ouvrir dans Google Maps"_s;
        QTest::newRow("en") << u"en"_s << u"Facility details"_s
                            << QStringList{u"Name:"_s,       u"Location:"_s,
                                           u"Phone:"_s,      u"e-mail.:"_s,
                                           u"Website:"_s,    u"Opening hours:"_s,
                                           u"Service(s):"_s, u"Person in charge:"_s,
                                           u"Coordinates:"_s}
                            << u"North-West"_s << u"Open in Google Maps"_s;
        // The region name stays "Nord-Ouest" in German; of the three languages, only English
        // translates it.
        QTest::newRow("de") << u"de"_s << u"Details der Einrichtung"_s
                            << QStringList{u"Name:"_s,         u"Lage:"_s,
                                           u"Tel.:"_s,         u"e-mail.:"_s,
                                           u"Website:"_s,      u"Öffnungszeiten:"_s,
                                           u"Leistung(en):"_s, u"Verantwortlich:"_s,
                                           u"Koordinaten:"_s}
                            << u"Nord-Ouest"_s << u"In Google Maps öffnen"_s;
    }
    void textes() {
        QFETCH(QString, langue);
        QFETCH(QString, titre);
        QFETCH(QStringList, attendues);
        QFETCH(QString, region);
        QFETCH(QString, boutonCarte);
        auto* page = new DetailsInfrastructure(hopital());
        FenetreTest f(page, QSize(420, 800));
        // Built in French, then switched: the page follows the change.
        appliquerLangue(langue);
        // The windows get the change as a posted event.
        QTRY_COMPARE(page->findChild<QLabel*>(u"titre"_s)->accessibleName(), titre);
        // No waiting is needed from here on: once the title has changed, the page has handled the
        // language event.
        QCOMPARE(legendes(page), attendues);
        QCOMPARE(page->findChild<QLabel*>(u"region"_s)->text(), region);
        QCOMPARE(page->findChild<QLabel*>(u"ville"_s)->text(), u"Bamenda"_s);
        QCOMPARE(page->findChild<QPushButton*>(u"boutonCarte"_s)->text(), boutonCarte);
        capturer(&f.fenetre, u"details_infrastructure_"_s + langue);
        // The scroll bar limits the value to its range, so 600 is safe on a shorter page. The
        // second picture shows the lower cards.
        page->findChild<QScrollArea*>()->verticalScrollBar()->setValue(600);
        capturer(&f.fenetre, u"details_infrastructure_defile_"_s + langue);
    }

    // The header shrinks with the scroll down to its pinned bar, where the drawer button
    // stays reachable.
    void enTete() {
        auto* page = new DetailsInfrastructure(hopital());
        FenetreTest f(page, QSize(420, 600));
        QScrollBar* barre = page->findChild<QScrollArea*>()->verticalScrollBar();
        QCOMPARE(page->hauteurEnTete(), DetailsInfrastructure::hauteurEnTeteMax);
        barre->setValue(100);
        // The header loses one pixel per pixel scrolled: at 100 it is exactly 100 below its
        // maximum, and at the end of the scroll it stops at its minimum.
        QCOMPARE(page->hauteurEnTete(), DetailsInfrastructure::hauteurEnTeteMax - 100);
        barre->setValue(barre->maximum());
        QCOMPARE(page->hauteurEnTete(), DetailsInfrastructure::hauteurEnTeteMin);
        auto* menu = page->findChild<QToolButton*>(u"boutonTiroir"_s);
        QVERIFY(menu->isVisible());
        menu->click();
        QTRY_VERIFY(Tiroir::ouvert(page) != nullptr);
    }

    // Inside a wide browser's pane the page has no drawer.
    void dansUnPanneau() {
        auto* page = new DetailsInfrastructure(hopital());
        FenetreTest f(new DansPanneau(page), QSize(420, 600));
        // A child of a hidden page also counts as not visible, so this must hold for the next
        // check to say something about the button itself.
        QVERIFY(page->isVisible());
        QVERIFY(!page->findChild<QToolButton*>(u"boutonTiroir"_s)->isVisible());
    }

    // The page has no back arrow: Alt+Left or the mouse's back button leaves it.
    void quitterSansFleche_data() {
        QTest::addColumn<bool>("souris");
        QTest::newRow("Alt+Gauche") << false;
        QTest::newRow("bouton retour de la souris") << true;
    }
    void quitterSansFleche() {
        QFETCH(bool, souris);
        // Must stay alive during the gestures below, since it brings the platform's back gestures
        // to the pages.
        RetourPlateforme retour;
        FenetreTest f(new QWidget, QSize(420, 700));
        // The key press below names no widget, so Qt Test sends it to the focused widget or the
        // active window. Without an active window it would have no target.
        QVERIFY(QTest::qWaitForWindowActive(&f.fenetre));
        // The guarded pointer becomes null when the page is destroyed, which lets the end of the
        // test check that leaving also deletes it.
        QPointer<DetailsInfrastructure> page = new DetailsInfrastructure(hopital());
        f.navigateur->push(page);
        QVERIFY(page->isVisible());
        // The press lands on a caption inside the page, so the gesture must work over a child
        // widget too.
        if (souris)
            QTest::mousePress(page->findChildren<QLabel*>(u"legende"_s).at(0), Qt::BackButton);
        else
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Left, Qt::AltModifier);
        // The depth drops from 2 to 1 at once, while the deletion may come later and is therefore
        // waited for.
        QCOMPARE(f.navigateur->profondeur(), 1);
        QTRY_VERIFY(page.isNull());
    }

    // A row opens the details above everything, on the root navigator.
    void ouvrirInfrastructure() {
        auto* accueil = new QWidget;
        FenetreTest f(accueil, QSize(420, 800));
        // A navigator nested in the root one, as in a tab. The list sits in the inner one, so
        // opening the details on the nearest navigator would be caught below.
        auto* interne = new Navigateur;
        auto* liste = new QWidget;
        interne->push(liste);
        f.navigateur->push(interne);
        infrastructures_page_body::ouvrirInfrastructure(liste, hopital());
        QCOMPARE(interne->profondeur(), 1);
        // Three levels: the home widget, the nested navigator and the details page. The inner
        // depth of 1 shows that nothing was pushed there.
        QCOMPARE(f.navigateur->profondeur(), 3);
        QVERIFY(f.navigateur->findChild<DetailsInfrastructure*>() != nullptr);
        QVERIFY(!infrastructures_page_body::iconeInfrastructure(hopital()).isNull());
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the generated .moc file has to be
// included after it.
QTEST_MAIN(TestDetailsInfrastructure)
#include "test_details_infrastructure.moc"
