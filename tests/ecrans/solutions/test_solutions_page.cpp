// The services page: the built-in document, then the served one; its sections in the
// three languages; the contact buttons and the links they hand to the launcher; refused and
// failed links; and, when SORVANE_CAPTURES names a folder, a picture in each language.

#include "banc_essai.h"
#include "donnees/commun/json_utils.h"
#include "donnees/generated/l10n.h"
#include "donnees/solutions/solutions_donnees.h"
#include "ecrans/solutions/lien_solutions_accueil.h"
#include "ecrans/solutions/solutions_page.h"
#include "faux_lanceur_url.h"
#include "fenetre_test.h"
#include "noyau/preferences.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/route_modale.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// The name under which the test service both simulates failures and counts requests for this
// document.
const QString documentServi = u"solutionsJSON.php"_s;
const QString messageEchec = u"Impossible d'ouvrir le lien."_s;

// Reading the number from the asset keeps it out of the tests. They expect the served sample at
// exactly this version plus one, so raising the asset's version means raising the sample's too.
// Gives -1 when the asset cannot be opened.
std::int64_t versionAsset() {
    QFile fichier(SolutionsDonnees::cheminAsset);
    if (!fichier.open(QIODevice::ReadOnly))
        return -1;
    return SolutionsContenu::fromJson(json_utils::decodeJsonBytes(fichier.readAll())).version();
}

// A cached document recent enough to show instead of the built-in and served ones.
void mettreEnCache(Json realisations, Json contact) {
    // Version 99 has to stay above versionAsset() + 1, the served sample's version, or the page
    // would show another document than the one under test. The single service keeps the services
    // section present in each of these tests.
    const Json document{{"version", 99},
                        {"accroche", "Accroche"},
                        {"services", Json::array({Json{{"icone", "web"}, {"titre", "Web"}}})},
                        {"realisations", std::move(realisations)},
                        {"contact", std::move(contact)}};
    // Call this before creating a Fenetre, whose page takes its first document when it is built. A
    // failed check returns from this helper only: the failure is recorded, but the calling test
    // goes on.
    QVERIFY(Preferences::instance().ecrireTexte(SolutionsDonnees::cleCache,
                                                QString::fromStdString(document.dump())));
}

// The accessible name wins over the displayed text when it is set. Hidden labels are included,
// since findChildren ignores visibility, so a text missing from the result means that no such
// label exists.
QStringList textesNommes(const QWidget* racine, const QString& nom) {
    QStringList resultat;
    for (QLabel* etiquette : racine->findChildren<QLabel*>(nom))
        resultat.append(etiquette->accessibleName().isEmpty() ? etiquette->text()
                                                              : etiquette->accessibleName());
    return resultat;
}

// Gives an empty string when no message bar is showing, so callers can compare or wait without
// testing for null.
QString texteMessage(const QWidget* contexte) {
    const BarreMessage* barre = BarreMessage::courante(contexte);
    return barre == nullptr ? QString() : barre->texte();
}

struct Fenetre : FenetreTest {
    // Not deleted by this struct: the pointer is handed to FenetreTest as its first page and is
    // meant for use while the window lives.
    SolutionsPage* page;

    // The base is initialised before the page member, so the new page travels as a parameter
    // through the second constructor, which gives the same pointer to both.
    Fenetre() : Fenetre(new SolutionsPage) {}
    explicit Fenetre(SolutionsPage* premiere)
        : FenetreTest(premiere, {480, 1400}), page(premiere) {}

    // Gives null when the page has no button of that name, as for a contact value that is empty or
    // unusable.
    QPushButton* bouton(const QString& nom) const { return page->findChild<QPushButton*>(nom); }
};

} // namespace

// The service is started once for all tests, while the bench, the language and the launcher are
// reset before each row. Tests that need a particular document write it to the cache; the others
// wait for the served one.
class TestSolutionsPage final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    // Records the links handed to it, and can be told to answer false or to fail, so no browser or
    // mail program opens during the tests.
    FauxLanceurUrl _lanceur;

private Q_SLOTS:
    void initTestCase() {
        RouteModale::definirAnimationsActives(false);
        SolutionsDonnees::definirDelai(2s);
        // The sample documents of the stand-in: the served copy is one version higher.
        _banc.demarrerService(qEnvironmentVariable("SORVANE_DOCUMENTS_SERVICE"));
    }

    // The launcher's answer and failure are set again each time because rows of lienNonOuvert
    // leave it refusing or broken.
    void init() {
        _banc.reinitialiser();
        appliquerLangue(u"fr"_s);
        _lanceur.vider();
        _lanceur.definirReponse(true);
        _lanceur.definirEnPanne(false);
    }

    void sansService_documentIntegre() {
        // Set before the window exists, because the page asks for the document as soon as it is
        // built.
        QVERIFY(_banc.service().simuler(documentServi, u"erreur500"_s));
        Fenetre f;
        // The built-in copy shows at once; the failed download changes nothing.
        QVERIFY(f.page->contenu());
        QCOMPARE(f.page->contenu()->version(), versionAsset());
        QTRY_COMPARE(_banc.service().compteur(documentServi), 1);
        // The counter shows that the request reached the service, not that the page has handled
        // the answer; the short wait gives it time to do so before the version is checked again.
        QTest::qWait(50);
        QCOMPARE(f.page->contenu()->version(), versionAsset());
        QCOMPARE(textesNommes(f.page, u"nomRealisation"_s),
                 (QStringList{u"Sorvane"_s, u"Clinique des Palmiers"_s}));
        // A failed download must not write the cache, or the next start would read it in place of
        // a real document.
        QVERIFY(!Preferences::instance().contient(SolutionsDonnees::cleCache));
    }

    // The served sample replaces the built-in one: its extra project shows, its inactive one
    // does not, its plain-string introduction and English-only type show in every language.
    void servi_remplaceLeDocument() {
        Fenetre f;
        // The page starts on the built-in version, so this waits until the download has replaced
        // it.
        QTRY_COMPARE(f.page->contenu()->version(), versionAsset() + 1);
        QCOMPARE(textesNommes(f.page, u"nomRealisation"_s),
                 (QStringList{u"Sorvane"_s, u"Clinique des Palmiers"_s, u"Laboratoire Horizon"_s}));
        QVERIFY(Preferences::instance().contient(SolutionsDonnees::cleCache));
        // The page starts in French, so taking German first makes each step a real change of
        // language.
        for (const QString& langue : {u"de"_s, u"fr"_s}) {
            appliquerLangue(langue);
            // The label is looked up again at each retry, so the check holds even if the change of
            // language replaces the labels.
            QTRY_COMPARE(f.page->findChild<QLabel*>(u"titre"_s)->text(),
                         langue == u"de" ? u"IT-Lösungen"_s : u"Solutions informatiques"_s);
            QCOMPARE(textesNommes(f.page, u"intro"_s),
                     QStringList{u"Logiciels, sites web et applications mobiles : plus de dix "
                                 u"ans d'expérience au Cameroun."_s});
            QVERIFY(textesNommes(f.page, u"typeRealisation"_s).contains(u"Web portal"_s));
        }
        // A store link is shown by the store's name, the others by their host alone, as
        // adresseCourte computes them.
        QCOMPARE(textesNommes(f.page, u"adresseRealisation"_s),
                 (QStringList{u"Google Play"_s, u"cliniquedespalmiers.example"_s,
                              u"labohorizon.example"_s}));
    }

    void textes_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QStringList>("boutons");
        // The call label is the translated word, two spaces, then the number as the document
        // writes it; the number is the same in each language.
        QTest::newRow("fr") << u"fr"_s << u"Solutions informatiques"_s
                            << QStringList{u"Nos services"_s, u"Nos réalisations"_s,
                                           u"Nous contacter"_s}
                            << QStringList{u"Envoyer un e-mail"_s, u"Appeler  +237 6 99 00 00 00"_s,
                                           u"WhatsApp"_s, u"Notre site web"_s};
        QTest::newRow("en") << u"en"_s << u"IT solutions"_s
                            << QStringList{u"Our services"_s, u"Our work"_s, u"Contact us"_s}
                            << QStringList{u"Send an e-mail"_s, u"Call  +237 6 99 00 00 00"_s,
                                           u"WhatsApp"_s, u"Our Website"_s};
        QTest::newRow("de") << u"de"_s << u"IT-Lösungen"_s
                            << QStringList{u"Unsere Leistungen"_s, u"Unsere Referenzen"_s,
                                           u"Kontakt"_s}
                            << QStringList{u"E-Mail senden"_s, u"Anrufen  +237 6 99 00 00 00"_s,
                                           u"WhatsApp"_s, u"Unsere Website"_s};
    }
    void textes() {
        QFETCH(QString, langue);
        QFETCH(QString, titre);
        QFETCH(QStringList, sections);
        QFETCH(QStringList, boutons);
        Fenetre f;
        // Waiting for the served document before switching keeps a late replacement from changing
        // the page in the middle of the checks below.
        QTRY_COMPARE(f.page->contenu()->version(), versionAsset() + 1);
        appliquerLangue(langue);
        QTRY_COMPARE(f.page->findChild<QLabel*>(u"titre"_s)->text(), titre);
        QCOMPARE(textesNommes(f.page, u"nomGroupe"_s), QStringList{u"THE PLUMWICK GROUP"_s});
        QCOMPARE(textesNommes(f.page, u"titreSection"_s), sections);
        QStringList libelles;
        // The search starts at the contact card so that buttons elsewhere on the page stay out.
        // The comparison also fixes the order: mail, call, chat, site.
        for (QPushButton* bouton :
             f.page->findChild<QWidget*>(u"contact"_s)->findChildren<QPushButton*>())
            libelles.append(bouton->text());
        QCOMPARE(libelles, boutons);
        QCOMPARE(f.page->findChildren<QWidget*>(u"carteService"_s).size(), 6);
        // The mailbox can be selected and copied.
        QLabel* boite = f.page->findChild<QLabel*>(u"adresseMail"_s);
        QCOMPARE(boite->text(), u"contact@plumwick.example"_s);
        // The flags are masked because the label may allow other interactions besides selection
        // with the mouse.
        QVERIFY(boite->textInteractionFlags() & Qt::TextSelectableByMouse);
    }

    // With no active project the section is absent; a chat number without digits gives no
    // chat button.
    void sansRealisationActive() {
        // The only project has actif set to false, which removes its section, title included.
        // "n/a" holds no digit to build a chat link from, so the site is the one contact value
        // left.
        mettreEnCache(Json::array({Json{{"nom", "Ancien"}, {"lien", "x.org"}, {"actif", false}}}),
                      Json{{"whatsapp", "n/a"}, {"site", "x.org"}});
        Fenetre f;
        // Checked without waiting: a cached document is in place as soon as the page is built.
        QCOMPARE(f.page->contenu()->version(), 99);
        QCOMPARE(textesNommes(f.page, u"titreSection"_s),
                 (QStringList{u"Nos services"_s, u"Nous contacter"_s}));
        QVERIFY(f.page->findChildren<QWidget*>(u"carteRealisation"_s).isEmpty());
        const QList<QPushButton*> boutons =
            f.page->findChild<QWidget*>(u"contact"_s)->findChildren<QPushButton*>();
        QCOMPARE(boutons.size(), 1);
        QCOMPARE(boutons.first()->objectName(), u"boutonSite"_s);
    }

    // Four empty values and no invitation: an empty card under "Nous contacter".
    void contactVide() {
        // The blank e-mail counts as empty, the telephone, chat number and site are absent, and
        // the French invitation is an empty string.
        mettreEnCache(Json::array(), Json{{"email", " "}, {"appel", Json{{"fr", ""}}}});
        Fenetre f;
        QWidget* contact = f.page->findChild<QWidget*>(u"contact"_s);
        QVERIFY(contact != nullptr && contact->isVisible());
        // Not even an empty label may remain, since it would take up room in the card.
        QVERIFY(contact->findChildren<QWidget*>().isEmpty());
        QCOMPARE(textesNommes(f.page, u"titreSection"_s).last(), u"Nous contacter"_s);
    }

    void boutonsDeContact_data() {
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<QString>("url");
        // The French body is empty although an English one exists: the empty text is respected and
        // does not fall back to "Hello", so only the subject is sent. Its & becomes %26, as a bare
        // & would start a new field of the link.
        QTest::newRow("mail, sujet seul") << u"boutonMail"_s << u"Envoyer un e-mail"_s
                                          << u"mailto:contact@x.org?subject=Devis%20%26%20info"_s;
        // The label keeps the number as written, while the link drops only the blanks: "+33 6
        // 12-34" gives +33612-34, hyphen included.
        QTest::newRow("appel") << u"boutonAppel"_s << u"Appeler  +33 6 12-34"_s
                               << u"tel:+33612-34"_s;
        // The chat link takes digits only, so "+33 6-12" becomes 33612 without the plus sign. The
        // message is encoded as UTF-8, where à gives %C3%A0.
        QTest::newRow("discussion") << u"boutonDiscussion"_s << u"WhatsApp"_s
                                    << u"https://wa.me/33612?text=Bonjour%20%C3%A0%20vous"_s;
        QTest::newRow("site") << u"boutonSite"_s << u"Notre site web"_s << u"https://www.x.org"_s;
    }
    void boutonsDeContact() {
        QFETCH(QString, bouton);
        QFETCH(QString, libelle);
        QFETCH(QString, url);
        mettreEnCache(Json::array(), Json{{"email", "contact@x.org"},
                                          {"telephone", "+33 6 12-34"},
                                          {"whatsapp", "+33 6-12"},
                                          {"site", "www.x.org"},
                                          {"objet", Json{{"fr", "Devis & info"}}},
                                          {"corps", Json{{"fr", ""}, {"en", "Hello"}}},
                                          {"messageWhatsapp", "Bonjour à vous"}});
        Fenetre f;
        QPushButton* cible = f.bouton(bouton);
        QVERIFY(cible != nullptr);
        QCOMPARE(cible->text(), libelle);
        QTest::mouseClick(cible, Qt::LeftButton);
        // Comparing the whole list checks that one click gives exactly one call, with this link.
        QTRY_COMPARE(_lanceur.resume(), QStringList{u"ouvrir externe "_s + url});
        // Leaves time for a message shown by mistake to appear before checking that there is none.
        QTest::qWait(20);
        QCOMPARE(texteMessage(f.page), QString());
    }

    // A link that is refused (another scheme) or that the system does not open shows the
    // message for 4 seconds; a refused one never reaches the launcher.
    void lienNonOuvert_data() {
        // Each row fills either the project link or the site, not both; the test uses the empty
        // one to decide which widget to click.
        QTest::addColumn<QString>("lienProjet");
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("lanceur"); // 0: opens, 1: answers false, 2: fails
        QTest::addColumn<int>("appels");
        QTest::newRow("projet file:") << u"file:///etc/passwd"_s << QString() << 0 << 0;
        QTest::newRow("projet javascript:") << u"javascript:alert(1)"_s << QString() << 0 << 0;
        // The bracket of the address is not closed, so the link cannot be parsed and is refused
        // before its scheme matters.
        QTest::newRow("projet illisible") << u"http://[::1"_s << QString() << 0 << 0;
        QTest::newRow("site ftp:") << QString() << u"ftp://x.org"_s << 0 << 0;
        // An acceptable link does reach the launcher, hence one call; the message comes from its
        // answer, false.
        QTest::newRow("refusé par le système") << u"https://x.org"_s << QString() << 1 << 1;
        QTest::newRow("lanceur en panne") << QString() << u"x.org"_s << 2 << 1;
    }
    void lienNonOuvert() {
        QFETCH(QString, lienProjet);
        QFETCH(QString, site);
        QFETCH(int, lanceur);
        QFETCH(int, appels);
        Json realisations = Json::array();
        // An empty link adds no project at all, so the rows about the site have no card to click.
        if (!lienProjet.isEmpty())
            realisations.push_back(Json{{"nom", "P"}, {"lien", lienProjet.toStdString()}});
        mettreEnCache(realisations, Json{{"site", site.toStdString()}});
        // In mode 2 the answer stays true, so only the launcher's failure can explain the message.
        _lanceur.definirReponse(lanceur != 1);
        _lanceur.definirEnPanne(lanceur == 2);
        Fenetre f;
        // The page was built in French, so the German message below shows that the text follows
        // the language in use at the click.
        appliquerLangue(u"de"_s);
        QTRY_COMPARE(f.page->findChild<QLabel*>(u"titre"_s)->text(), u"IT-Lösungen"_s);
        if (!lienProjet.isEmpty())
            QTest::mouseClick(f.page->findChild<QAbstractButton*>(u"carteRealisation"_s),
                              Qt::LeftButton);
        else
            QTest::mouseClick(f.bouton(u"boutonSite"_s), Qt::LeftButton);
        // Retried because the message may come only after the launcher has answered.
        QTRY_COMPARE(texteMessage(f.page), u"Der Link konnte nicht geöffnet werden."_s);
        // Reads the duration set on the bar instead of waiting four seconds for it to close.
        QCOMPARE(BarreMessage::courante(f.page)->duree(), std::chrono::milliseconds(4s));
        QCOMPARE(_lanceur.appels().size(), appels);
    }

    void adresseCourte_data() {
        QTest::addColumn<QString>("lien");
        QTest::addColumn<QString>("attendue");
        QTest::newRow("magasin") << u"https://play.google.com/store/apps/details?id=a.b"_s
                                 << u"Google Play"_s;
        QTest::newRow("www") << u"https://www.x.org/a/b"_s << u"x.org"_s;
        // The port is dropped, but a first label other than www belongs to the host and stays.
        QTest::newRow("hôte") << u"http://labo.x.org:8080/r"_s << u"labo.x.org"_s;
        // Without a scheme the parser takes the whole text for a path and finds no host, so the
        // link is given back unchanged.
        QTest::newRow("sans hôte") << u"x.org/page"_s << u"x.org/page"_s;
        // A link that cannot be parsed is also given back as it stands, so the card still has
        // something to show.
        QTest::newRow("illisible") << u"http://[::1"_s << u"http://[::1"_s;
    }
    void adresseCourte() {
        QFETCH(QString, lien);
        QFETCH(QString, attendue);
        QCOMPARE(SolutionsPage::adresseCourte(lien), attendue);
    }

    // Each known key has an icon of its own; any other key the check mark.
    void iconeService() {
        const Icones::Glyphe defaut = Icones::material(u"check_circle");
        QSet<QString> vus;
        for (const QString& cle : {u"sante"_s, u"logiciel"_s, u"web"_s, u"conseil"_s,
                                   u"formation"_s, u"application"_s}) {
            const Icones::Glyphe glyphe = SolutionsPage::iconeService(cle);
            QVERIFY2(!glyphe.estVide() && glyphe.texte != defaut.texte, qPrintable(cle));
            vus.insert(glyphe.texte);
        }
        // The set drops duplicates, so two keys sharing an icon would leave fewer than six.
        QCOMPARE(vus.size(), 6);
        QCOMPARE(SolutionsPage::iconeService(QString()).texte, defaut.texte);
        // Keys are matched with their case: "Web" is unknown although "web" has an icon.
        QCOMPARE(SolutionsPage::iconeService(u"Web"_s).texte, defaut.texte);
    }

    void captures() {
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        // Without a folder the test is reported as skipped, so an ordinary run writes no pictures.
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        QDir().mkpath(dossier);
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            // Set before the window is built, so the page starts in this language and no change
            // has to be waited for.
            appliquerLangue(langue);
            Fenetre f;
            QVERIFY(QTest::qWaitForWindowExposed(&f.fenetre));
            // Taken only once the served document is in place; otherwise a picture could show
            // either document depending on timing.
            QTRY_COMPARE(f.page->contenu()->version(), versionAsset() + 1);
            QTest::qWait(50);
            QVERIFY(f.fenetre.grab().save(dossier + u"/solutions_page_"_s + langue + u".png"_s));
            QWidget fond;
            auto* lien = new LienSolutionsAccueil(&fond);
            fond.resize(420, 110);
            // The link is placed by hand because fond has no layout: 16 + 388 + 16 fills its width
            // of 420, leaving equal margins, and the height is the one the link asks for.
            lien->setGeometry(16, 16, 388, lien->sizeHint().height());
            fond.show();
            QVERIFY(QTest::qWaitForWindowExposed(&fond));
            QVERIFY(fond.grab().save(dossier + u"/lien_solutions_accueil_"_s + langue + u".png"_s));
        }
    }
};

QTEST_MAIN(TestSolutionsPage)
#include "test_solutions_page.moc"
