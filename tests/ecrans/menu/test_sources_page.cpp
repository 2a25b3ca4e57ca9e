// The sources page: its texts in the three languages, the register's date line (and how
// it follows the installed base), the centred text column, the two links and the way in
// from a narrow drawer.

#include "aides_ecran.h"
#include "attendre.h"
#include "banc_essai.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/med_controller.h"
#include "ecrans/menu/drawer_menu.h"
#include "ecrans/menu/entree_menu_sources.h"
#include "ecrans/menu/fond_tiroir.h"
#include "ecrans/menu/lien_source.h"
#include "ecrans/menu/liens_sources.h"
#include "ecrans/menu/sources_page.h"
#include "faux_lanceur_url.h"
#include "fenetre_test.h"
#include "noyau/localisateur.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/route_modale.h"
#include "socle_ui/tiroir.h"
#include "tailles_test.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

void choisirLangue(const QString& code) {
    appliquerLangue(code);
}

// Reads an accessible name in preference to the shown text, so a label that displays its title in
// another form is still compared by the name it announces. The order is that of findChildren, and
// the callers rely on it by comparing positions.
QStringList textesNommes(const QWidget* page, const QString& nom) {
    QStringList resultat;
    for (QLabel* etiquette : page->findChildren<QLabel*>(nom))
        resultat.append(etiquette->accessibleName().isEmpty() ? etiquette->text()
                                                              : etiquette->accessibleName());
    return resultat;
}

// A medicine base of one medicine, built from the register of the given date.
QByteArray documentBase(const std::string& version, const std::string& dpmlStand) {
    // The ordered variant writes the keys in the order they were added, so the version comes first
    // in the text, followed by the register date and the medicines.
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["version"] = version;
    document["dpmlStand"] = dpmlStand;
    // The explicit array call forces a list even for a single medicine. The inner braces, made of
    // pairs that start with a string, become an object.
    document["medicaments"] = nlohmann::ordered_json::array(
        {nlohmann::ordered_json{{"Nom", "Doliprane"}, {"DCI", "paracetamol"}}});
    return QByteArray::fromStdString(document.dump());
}

// A shown window whose navigator starts on a plain page, so that a pushed page has something to go
// back to.
struct Fenetre : FenetreTest {
    QWidget* page;

    explicit Fenetre(QSize taille) : Fenetre(new QWidget, taille) {}
    Fenetre(QWidget* premiere, QSize taille) : FenetreTest(premiere, taille), page(premiere) {}
};

} // namespace

// Texts, sizes and links are checked on a page standing alone, while navigation and failure cases
// use a window with a navigator. The last test differs from the others: it resets the bench and
// registers its own medicine controller, which it has to remove again.
class TestSourcesPage final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    FauxLanceurUrl _lanceur;

private Q_SLOTS:
    // Runs once for the class. Without animations, the drawer test can read the current page
    // straight after its clicks.
    void initTestCase() {
        RouteModale::definirAnimationsActives(false);
        _banc.activerCle();
        _banc.demarrerService();
    }

    // Runs before every data row. The launcher's answer is not restored here because no test of
    // this class changes it; a test that starts to do so must add it.
    void init() {
        choisirLangue(QStringLiteral("fr"));
        _lanceur.vider();
        _lanceur.definirEnPanne(false);
    }

    // The lists follow the order of the page from top to bottom. The price text is also looked up
    // by its position among the card texts, so moving a card means changing the index used in
    // textes.
    void textes_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QStringList>("titresCartes");
        QTest::addColumn<QString>("prix");
        QTest::addColumn<QString>("contact");
        QTest::newRow("fr")
            << u"fr"_qs << u"Sources et avertissement"_qs
            << QStringList{u"Sources officielles des données"_qs, u"Autres données"_qs,
                           u"Avertissement"_qs}
            << QStringList{u"Statut et numéros d'AMM"_qs, u"Effets indésirables et interactions"_qs,
                           u"Prix"_qs, u"Pharmacies, pharmacies de garde et infrastructures"_qs}
            << u"Prix publics indicatifs. Ils peuvent varier selon la ville et la pharmacie."_qs
            << u"Questions ou suggestions : contact@sorvane.example"_qs;
        QTest::newRow("en") << u"en"_qs << u"Sources and disclaimer"_qs
                            << QStringList{u"Official data sources"_qs, u"Other data"_qs,
                                           u"Disclaimer"_qs}
                            << QStringList{u"Marketing authorisation (AMM) status and numbers"_qs,
                                           u"Side effects and interactions"_qs, u"Prices"_qs,
                                           u"Pharmacies, on-duty pharmacies and facilities"_qs}
                            << u"Indicative public prices. They may vary by city and pharmacy."_qs
                            << u"Questions or suggestions: contact@sorvane.example"_qs;
        QTest::newRow("de")
            << u"de"_qs << u"Quellen und Hinweise"_qs
            << QStringList{u"Offizielle Datenquellen"_qs, u"Weitere Daten"_qs, u"Hinweis"_qs}
            << QStringList{u"Zulassungsstatus und -nummern (AMM)"_qs,
                           u"Nebenwirkungen und Wechselwirkungen"_qs, u"Preise"_qs,
                           u"Apotheken, Notdienste und Einrichtungen"_qs}
            << u"Unverbindliche Richtpreise. Sie können je nach Stadt und Apotheke abweichen."_qs
            << u"Fragen oder Vorschläge: contact@sorvane.example"_qs;
    }
    void textes() {
        QFETCH(QString, langue);
        QFETCH(QString, titre);
        QFETCH(QStringList, sections);
        QFETCH(QStringList, titresCartes);
        QFETCH(QString, prix);
        QFETCH(QString, contact);
        // The page is used as a window of its own, with no navigator around it: its texts must not
        // depend on one.
        SourcesPage page;
        page.resize(700, 900);
        page.show();
        // Built in French, then switched: the page follows the language in place.
        choisirLangue(langue);
        // The title is polled until the new language arrives; the comparisons that follow are
        // immediate and expect the rest of the page to have changed with it.
        QTRY_COMPARE(page.findChild<QLabel*>(u"titre"_qs)->text(), titre);
        QCOMPARE(textesNommes(&page, u"titreSection"_qs), sections);
        QCOMPARE(textesNommes(&page, u"titreCarte"_qs), titresCartes);
        const QStringList cartes = textesNommes(&page, u"texteCarte"_qs);
        // There are six card texts for four card titles, so some cards have no title. The count
        // also guards the accesses by position below, which need those indexes to exist.
        QCOMPARE(cartes.size(), 6);
        QCOMPARE(cartes.at(3), prix);
        // Only the English and German leaflet-source texts say that the texts are French.
        QCOMPARE(cartes.at(2).endsWith(u"The texts are in French."_qs), langue == u"en");
        // Each comparison checks presence and absence together. In the French row both sides are
        // false for the two sentences, so a French page carrying either of them fails.
        QCOMPARE(cartes.at(2).endsWith(u"Die Texte sind auf Französisch."_qs), langue == u"de");
        QVERIFY(cartes.at(2).startsWith(
            langue == u"fr"   ? u"Base de données publique des médicaments (ANSM, France)."_qs
            : langue == u"en" ? u"French public medicines database"_qs
                              : u"Öffentliche Arzneimitteldatenbank"_qs));
        QCOMPARE(page.findChild<QLabel*>(u"contact"_qs)->text(), contact);
        // Without a known register date, the register card has no date line.
        const QLabel* note = page.findChild<QLabel*>(u"noteCarte"_qs);
        // Accepts a missing label as well as a hidden one. isHidden is true only for a widget
        // hidden in its own right, so a label that is merely waiting for its parent to be shown
        // does not pass.
        QVERIFY(note == nullptr || note->isHidden());
    }

    // An empty date must give an empty note and not a sentence with a hole in it. French and
    // English keep the slashes of the register's date, while German replaces them with points.
    void noteRegistre_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("dpmlStand");
        QTest::addColumn<QString>("note");
        QTest::newRow("vide") << u"de"_qs << QString() << QString();
        QTest::newRow("fr") << u"fr"_qs << u"12/03/2024"_qs
                            << u"Données du répertoire mises à jour le 12/03/2024"_qs;
        QTest::newRow("en") << u"en"_qs << u"12/03/2024"_qs
                            << u"Directory data updated on 12/03/2024"_qs;
        QTest::newRow("de, points")
            << u"de"_qs << u"12/03/2024"_qs << u"Stand des Verzeichnisses: 12.03.2024"_qs;
    }
    void noteRegistre() {
        QFETCH(QString, langue);
        QFETCH(QString, dpmlStand);
        QFETCH(QString, note);
        choisirLangue(langue);
        // The sentence depends only on the texts and the date passed in, so it is checked without
        // building a page or installing a base.
        QCOMPARE(SourcesPage::noteRegistre(S::courant(), dpmlStand), note);
    }

    void colonneCentree_data() {
        QTest::addColumn<int>("largeur");
        QTest::newRow("page de 919") << 919;
        QTest::newRow("page de 700") << 700;
    }
    // The column takes the viewport's width less 32 pixels, up to the maximum text width. A
    // viewport of 700 therefore gives 668, or the maximum if that is smaller.
    void colonneCentree() {
        QFETCH(int, largeur);
        SourcesPage page;
        page.resize(largeur, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Measured on the viewport and not on the page, because a vertical scroll bar may take
        // some of the page's width.
        const QWidget* vue = page.findChild<QScrollArea*>()->viewport();
        const QWidget* colonne = page.findChild<QWidget*>(u"colonneTexte"_qs);
        QTRY_COMPARE(colonne->width(), std::min(SourcesPage::largeurTexteMax, vue->width() - 32));
        const int gauche = colonne->x();
        // QRect::right is the last pixel inside the rectangle, hence the extra 1. A column of 668
        // at x = 16 ends at 683, and in a viewport of 700 that leaves 700 - 683 - 1 = 16.
        const int droite = vue->width() - colonne->geometry().right() - 1;
        // One pixel of difference is allowed because an odd remainder cannot be shared equally:
        // 199 spare pixels make 99 and 100.
        QVERIFY2(std::abs(gauche - droite) <= 1, qPrintable(u"%1 / %2"_qs.arg(gauche).arg(droite)));
        QVERIFY(gauche >= SourcesPage::margeMin);
    }

    // Text sizes in logical pixels; the halves round up to whole pixels.
    void tailles_enPixels_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("pixels");
        QTest::newRow("titre de la page") << u"titre"_qs << 18;
        QTest::newRow("titre de carte") << u"titreCarte"_qs << 16;
        QTest::newRow("texte de carte") << u"texteCarte"_qs << 15;
        QTest::newRow("titre de section") << u"titreSection"_qs << 15;
        QTest::newRow("contact") << u"contact"_qs << 13;
    }
    void tailles_enPixels() {
        QFETCH(QString, nom);
        QFETCH(int, pixels);
        SourcesPage page;
        const QList<QLabel*> etiquettes = page.findChildren<QLabel*>(nom);
        // Without this check, a renamed label would leave the loop with nothing to compare and the
        // test would still pass.
        QVERIFY(!etiquettes.isEmpty());
        for (const QLabel* etiquette : etiquettes)
            QCOMPARE(etiquette->font().pixelSize(), pixels);
        QCOMPARE(taillesEnPoints(&page), QStringList());
    }

    // The link's glyph is 2 pixels larger than its text, at the page's size and at the
    // medicine details' one.
    void lienSource_symboleDeuxPixelsPlusGrand_data() {
        QTest::addColumn<qreal>("taille");
        QTest::addColumn<int>("texte");
        QTest::newRow("13,5") << 13.5 << 14;
        QTest::newRow("12,5") << 12.5 << 13;
    }
    // At 13.5 the text is 14 pixels and the glyph 16; at 12.5 they are 13 and 15. The gap is
    // measured between the rounded sizes, so it stays at exactly 2.
    void lienSource_symboleDeuxPixelsPlusGrand() {
        QFETCH(qreal, taille);
        QFETCH(int, texte);
        LienSource lien(QUrl(u"https://exemple.test/"_qs), u"exemple.test"_qs, taille);
        const QFont libelle = lien.findChild<QLabel*>(u"libelle"_qs)->font();
        const QFont symbole = lien.findChild<QLabel*>(u"symbole"_qs)->font();
        QCOMPARE(libelle.pixelSize(), texte);
        QCOMPARE(symbole.pixelSize(), texte + 2);
        QVERIFY(libelle.underline());
    }

    // The index is the link's position among the page's links. The label is a shortened form of
    // the address, so the two are checked separately: one is what the reader sees, the other what
    // is opened.
    void liens_ouvertsDansLeNavigateur_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<QString>("url");
        QTest::newRow("répertoire DPML") << 0 << u"www.dpml.cm/repertoireDesAmm"_qs
                                         << u"https://www.dpml.cm/repertoireDesAmm/index.php"_qs;
        QTest::newRow("BDPM") << 1 << u"base-donnees-publique.medicaments.gouv.fr"_qs
                              << u"https://base-donnees-publique.medicaments.gouv.fr/"_qs;
    }
    void liens_ouvertsDansLeNavigateur() {
        QFETCH(int, index);
        QFETCH(QString, libelle);
        QFETCH(QString, url);
        SourcesPage page;
        page.resize(700, 900);
        page.show();
        const QList<LienSource*> liens = page.findChildren<LienSource*>();
        // Checked before the access by index, and a third link would fail here until it gets a row
        // of its own.
        QCOMPARE(liens.size(), 2);
        LienSource* lien = liens.at(index);
        QCOMPARE(lien->libelle(), libelle);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(lien);
        QVERIFY(accessible != nullptr);
        // A screen reader must announce a link, although the widget is a custom one that reacts to
        // clicks.
        QCOMPARE(accessible->role(), QAccessible::Link);
        QTest::mouseClick(lien, Qt::LeftButton);
        QTRY_COMPARE(_lanceur.appels().size(), 1);
        QCOMPARE(_lanceur.appels().first().methode, u"ouvrir"_qs);
        QCOMPARE(_lanceur.appels().first().url, url);
        // These links ask for the external mode, unlike the web-site entry of the drawer, which
        // opens in the built-in one.
        QCOMPARE(_lanceur.appels().first().mode, u"externe"_qs);
    }

    void lienEnEchec_rienNeChange() {
        // The breakdown lasts until init clears it before the next test.
        _lanceur.definirEnPanne(true);
        Fenetre f({700, 900});
        auto* page = new SourcesPage;
        f.navigateur->push(page);
        // Declared before the launch; the test fails if no warning containing these words is
        // logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"source link"_qs));
        // Opens the link through its function instead of a click, so that the test can wait for
        // the attempt to finish before checking that nothing has changed.
        attendre(liens_sources::ouvrirLien(page->findChildren<LienSource*>().first()->url()));
        QCOMPARE(_lanceur.appels().size(), 1);
        QCOMPARE(f.navigateur->pageCourante(), page);
        QCOMPARE(BarreMessage::courante(page), nullptr);
    }

    void depuisLeTiroir_puisRetour() {
        Fenetre f({480, 800});
        FondTiroir* fond = drawer_menu::medDrawer(f.page);
        Tiroir::ouvrir(f.page, fond, fond->largeur());
        // Found by its class, as there is one entry of this type in the drawer.
        QTest::mouseClick(fond->findChild<EntreeMenuSources*>(), Qt::LeftButton);
        // The cast gives null if another page came to the top, so the check that follows covers
        // both the navigation and the type of the page.
        auto* page = qobject_cast<SourcesPage*>(f.navigateur->pageCourante());
        QVERIFY(page != nullptr);
        QCOMPARE(f.navigateur->profondeur(), 2);
        auto* retour = page->findChild<QToolButton*>(u"retour"_qs);
        // The button exists with the page but may become visible a little later; clicking it too
        // early would have no effect.
        QTRY_VERIFY(retour->isVisible());
        QTest::mouseClick(retour, Qt::LeftButton);
        QCOMPARE(f.navigateur->pageCourante(), f.page);
        QCOMPARE(Tiroir::ouvert(f.page), nullptr);
    }

    void premierePage_sansRetour() {
        Fenetre f({700, 900});
        // Replaces the only page instead of adding one, which leaves nothing to go back to. The
        // window's first page is not read after this.
        f.navigateur->pushReplacement(new SourcesPage);
        auto* page = qobject_cast<SourcesPage*>(f.navigateur->pageCourante());
        QVERIFY(page != nullptr);
        // A button in a window not shown yet is never visible, so without this wait the next check
        // would pass for the wrong reason.
        QVERIFY(QTest::qWaitForWindowExposed(&f.fenetre));
        QVERIFY(!page->findChild<QToolButton*>(u"retour"_qs)->isVisible());
    }

    // The page opened before the first install: the date line comes with the installed
    // base, follows the language, and follows a newer base.
    void dateRegistre_suitLaBaseEtLaLangue() {
        // Starts from an empty bench so that no base installed earlier supplies a date before this
        // test writes its own.
        _banc.reinitialiser();
        const QString asset = _banc.dossier().filePath(u"medBase.json"_qs);
        QFile copie(asset);
        QVERIFY(copie.open(QIODevice::WriteOnly));
        copie.write(documentBase("1", "12/03/2024"));
        // Closing flushes the document to disk; the controller is given only the path and reads
        // the file itself.
        copie.close();
        MedController::Reglages reglages;
        reglages.cheminAsset = asset;
        // A delay far longer than the test keeps the preload from starting by itself, so each
        // installation happens where the test asks for it.
        reglages.delaiPrechargement = std::chrono::hours(1);
        Localisateur::enregistrer(std::make_unique<MedController>(reglages));
        // Runs even when a failed check returns early. The order matters: pending work ends first,
        // then the controller goes, then the bases are closed under nobody's feet. As it is
        // declared before the window, it runs after the window and its page have been destroyed.
        const auto fin = qScopeGuard([] {
            attendre(Localisateur::trouver<MedController>().attendreTravaux());
            Localisateur::reinitialiser();
            BancEssai::fermerBases();
        });
        MedController& controleur = Localisateur::trouver<MedController>();
        choisirLangue(u"de"_qs);
        Fenetre f({700, 900});
        auto* page = new SourcesPage;
        f.navigateur->push(page);
        // The same label is followed to the end of the test, so the page must update it in place
        // and not recreate it.
        auto* note = page->findChild<QLabel*>(u"noteCarte"_qs);
        QVERIFY(note != nullptr);
        QVERIFY(!note->isVisible());

        // Installs the base from the file written above. The note is then read without polling, so
        // it has to be up to date when the installation ends.
        QVERIFY(attendre(controleur.checkIfFirstInstall()));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), u"Stand des Verzeichnisses: 12.03.2024"_qs);
        capturer(f.fenetre, u"sources_date_de"_qs);
        // Changes of language are polled, unlike changes of base, because the new texts may arrive
        // through the event loop.
        choisirLangue(u"fr"_qs);
        QTRY_COMPARE(note->text(), u"Données du répertoire mises à jour le 12/03/2024"_qs);
        capturer(f.fenetre, u"sources_date_fr"_qs);
        choisirLangue(u"en"_qs);
        QTRY_COMPARE(note->text(), u"Directory data updated on 12/03/2024"_qs);
        capturer(f.fenetre, u"sources_date_en"_qs);

        // The served base has version 2 against the installed 1, and another register date, so the
        // note can change only if the new base was really taken.
        _banc.servir(u"medBaseJSON.php"_qs, documentBase("2", "02/12/2026"));
        QCOMPARE(attendre(controleur.reinitializeMedDb()), MedController::installe);
        // English is still the language chosen last: the new date must come in that language,
        // without another switch.
        QCOMPARE(note->text(), u"Directory data updated on 02/12/2026"_qs);
    }
};

// The slots run in declaration order, so the test that resets the shared bench comes after all
// those that use it as initTestCase prepared it.
QTEST_MAIN(TestSourcesPage)
#include "test_sources_page.moc"
