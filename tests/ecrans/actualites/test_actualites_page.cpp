// The news views: the bell and its badge, the drawer entry, the news page with its marks
// and refreshes, the important-news dialog and the news links.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/actualites/actualites.h"
#include "donnees/commun/constantes.h"
#include "ecrans/actualites/actualites_page.h"
#include "ecrans/actualites/bouton_actualites.h"
#include "ecrans/actualites/carte_actualite.h"
#include "ecrans/actualites/entree_menu_actualites.h"
#include "ecrans/actualites/icone_actualites.h"
#include "faux_lanceur_url.h"
#include "fenetre_test.h"
#include "noyau/preferences.h"
#include "socle_ui/badge.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/route_modale.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Drives the news widgets in a test window against a local service whose answer is a file that the
// tests rewrite. A test usually writes the answer, loads it through Actualites, then opens a page
// or a dialog and waits for the widgets to follow. Actualites holds the list, the unread count and
// the offline flag for the whole process, and the read marks are also kept in the preferences, so
// both must be reset between scenarios. Cards are rebuilt asynchronously, which is why many checks
// retry and look the cards up again instead of keeping pointers.
const QString cheminMessages = u"ordonnances/messages.php"_s;

// The variable has to be set before recharger(), which is what makes the module take up the new
// origin. The change holds for the whole process until the next call.
void pointerLeModuleSur(const QUrl& origine) {
    qputenv("SORVANE_SERVICE_LOCAL", origine.toString().toUtf8());
    constantes::recharger();
}

Json element(qint64 id, const char* date, const std::string& titre = {}, const char* lien = nullptr,
             bool important = false) {
    // Without a title, id 21 gives "Actualité 21" and the text "Texte de Actualité 21", which the
    // dialog test expects literally. The English title is always built from the id.
    const std::string fr = titre.empty() ? "Actualité " + std::to_string(id) : titre;
    Json objet{{"id", id},
               {"titre", {{"fr", fr}, {"en", "News item " + std::to_string(id)}}},
               {"texte", {{"fr", "Texte de " + fr}}},
               {"date", date}};
    // Link and importance are left out altogether when not asked for, so the items also cover
    // absent keys.
    if (lien != nullptr)
        objet["lien"] = lien;
    if (important)
        objet["important"] = true;
    return objet;
}

QByteArray reponse(const Json& messages) {
    return QByteArray::fromStdString(Json{{"ok", true}, {"messages", messages}}.dump());
}

QList<Actualite> quelques(int nombre) {
    QList<Actualite> liste;
    for (int id = 1; id <= nombre; ++id)
        liste.append(*Actualite::fromJson(Json{{"id", id}, {"titre", {{"fr", "Titre"}}}}));
    return liste;
}

// isVisibleTo() asks whether a card would show if the page did, so hidden cards are left out even
// when the page itself is not on screen. The order is that of findChildren(), the widget tree, not
// measured positions.
QList<actualites_page::CarteActualite*> cartes(const QWidget* page) {
    QList<actualites_page::CarteActualite*> visibles;
    for (auto* carte : page->findChildren<actualites_page::CarteActualite*>())
        if (carte->isVisibleTo(page))
            visibles.append(carte);
    return visibles;
}

QList<qint64> idsDesCartes(const QWidget* page) {
    QList<qint64> ids;
    for (const auto* carte : cartes(page))
        ids.append(carte->actualite().id());
    return ids;
}

// Several labels may share an object name, one per card for instance; the first that is not hidden
// under the given root wins. An empty result means either no such label or one without text, which
// the tests use to check that a notice is absent.
QString texteVisible(const QWidget* racine, const QString& nom) {
    for (auto* etiquette : racine->findChildren<QLabel*>(nom))
        if (etiquette->isVisibleTo(racine))
            return etiquette->text();
    return {};
}

// A text of the first card shown; empty while the cards are being built again.
QString texteDeLaPremiere(const QWidget* page, const QString& nom) {
    const auto visibles = cartes(page);
    return visibles.isEmpty() ? QString() : texteVisible(visibles.first(), nom);
}

// Searches the whole widget tree by object name and gives nullptr once the dialog is gone, so the
// tests use it to wait for both opening and closing.
QWidget* dialogue(const QWidget* fenetre) {
    return fenetre->findChild<QWidget*>(u"ActualiteImportante"_s);
}

void cliquerOk(QWidget* contenu) {
    auto* boutons = contenu->findChild<QDialogButtonBox*>();
    // On failure this returns from the helper alone; the caller continues, with the dialog still
    // open.
    QVERIFY(boutons != nullptr);
    QTest::mouseClick(boutons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

} // namespace

class TestActualitesPage final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    FauxLanceurUrl _lanceur;
    QTemporaryDir _documents;
    // Declared after the folder it serves, so it is destroyed first and the folder outlasts it.
    ServiceLocal _service;

    // Replaces the whole answer for the requests that follow. The subfolder must already exist,
    // since opening a file doesn't create it; initTestCase() makes it.
    void servir(const QByteArray& contenu) {
        QFile fichier(_documents.filePath(cheminMessages));
        QVERIFY(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(fichier.write(contenu), contenu.size());
    }

    // Several tests compare this with absolute numbers, so they rely on the reset in init() to
    // start the count afresh.
    int requetes() { return _service.compteur(cheminMessages); }

private Q_SLOTS:
    void initTestCase() {
        // Without animations, pages and dialogs open and close without a transition for the tests
        // to wait out.
        RouteModale::definirAnimationsActives(false);
        QVERIFY(QDir(_documents.path()).mkpath(u"ordonnances"_s));
        QVERIFY2(_service.demarrer(_documents.path()), qPrintable(_service.erreur()));
    }

    // Undoes what a test may leave behind, even one that failed halfway: another language, an
    // origin without a service, a slow answer or a launcher set to fail. The origin is set before
    // Actualites is reset, so the emptied module already points at this service.
    void init() {
        appliquerLangue(u"fr"_s);
        _banc.reinitialiser();
        QVERIFY(_service.reinitialiser(true));
        pointerLeModuleSur(_service.base());
        Actualites::reinitialiser();
        _lanceur.vider();
        _lanceur.definirReponse(true);
        _lanceur.definirEnPanne(false);
    }

    // Tooltip, bell and badge of the button and of the drawer entry, in each language.
    void cloche_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<int>("nonLues");
        QTest::addColumn<QString>("infobulle");
        // Each list of texts follows the order of langues below, French, English, German: the
        // index picks both, so the two must be changed together.
        const QList<std::pair<int, QStringList>> cas{
            {0, {u"Actualités"_s, u"News"_s, u"Neuigkeiten"_s}},
            {1, {u"1 nouvelle actualité"_s, u"1 new item"_s, u"1 neue Mitteilung"_s}},
            {3, {u"3 nouvelles actualités"_s, u"3 new items"_s, u"3 neue Mitteilungen"_s}},
            {150, {u"150 nouvelles actualités"_s, u"150 new items"_s, u"150 neue Mitteilungen"_s}},
        };
        const QStringList langues{u"fr"_s, u"en"_s, u"de"_s};
        for (const auto& [nombre, textes] : cas)
            for (qsizetype i = 0; i < langues.size(); ++i)
                QTest::addRow("%s %d", qPrintable(langues[i]), nombre)
                    << langues[i] << nombre << textes[i];
    }
    void cloche() {
        QFETCH(QString, langue);
        QFETCH(int, nonLues);
        QFETCH(QString, infobulle);
        appliquerLangue(langue);
        QWidget parent;
        auto* bouton = new BoutonActualites(Qt::black, &parent);
        auto* entree = new EntreeMenuActualites(&parent);
        parent.show();
        // Nothing has been published yet, and the button stays hidden while there are no items,
        // although its parent is shown.
        QVERIFY(!bouton->isVisible());
        // The list always has three items and only the unread count varies. With a count of 0 the
        // button must therefore still appear, but with a silent bell and no badge.
        Actualites::publier(quelques(3), nonLues);
        QVERIFY(bouton->isVisible());
        QCOMPARE(bouton->toolTip(), infobulle);
        for (const IconeActualites* icone : {bouton->icone(), entree->icone()}) {
            QCOMPARE(icone->sonne(), nonLues > 0);
            QCOMPARE(icone->badge()->isVisibleTo(icone), nonLues > 0);
            if (nonLues > 0)
                QCOMPARE(icone->badge()->texte(), QString::number(nonLues));
        }
        // The drawer entry keeps the plain title, the tooltip text for a count of 0, whatever the
        // number of unread items.
        QCOMPARE(texteVisible(entree, u"titre"_s), BoutonActualites::infobulle(S::courant(), 0));
    }

    // Two unread items, and one that arrives with the page's own load: all three marked
    // new and read; the marks stay through a refresh; text shows as it is, markup included.
    void pageMarqueLesNouvelles() {
        servir(reponse(Json::array({element(1, "2026-01-05T10:00:00Z"),
                                    element(2, "2026-02-05T10:00:00Z", "<b>Gras</b>")})));
        attendre(Actualites::charger());
        QCOMPARE(Actualites::nonLues().valeur(), 2);
        // Served before the page exists, so the third item can reach it only through the page's
        // own load.
        servir(reponse(Json::array({element(1, "2026-01-05T10:00:00Z"),
                                    element(2, "2026-02-05T10:00:00Z", "<b>Gras</b>"),
                                    element(3, "2026-03-05T10:00:00Z")})));

        // A plain widget forms the bottom of the stack, so the page pushed on it has somewhere to
        // go back to and shows its back button, checked below.
        FenetreTest f(new QWidget, {600, 800});
        auto* page = new ActualitesPage;
        f.navigateur->push(page);
        QTRY_COMPARE(idsDesCartes(page), (QList<qint64>{3, 2, 1}));
        QTRY_COMPARE(page->nouvelles().size(), 3);
        // Waits for the cards again: the change in the marks may rebuild them after the list of
        // ids was already right.
        QTRY_COMPARE(cartes(page).size(), 3);
        // Opening the page has marked everything as read, yet the cards below still show the "new"
        // mark: the page remembers what was unread, apart from the read state.
        QCOMPARE(Actualites::nonLues().valeur(), 0);
        for (const auto* carte : cartes(page)) {
            QVERIFY(carte->nouvelle());
            QCOMPARE(texteVisible(carte, u"marqueNouveau"_s), u"Nouveau"_s);
            QVERIFY(Actualites::estLue(carte->actualite()));
        }
        // Cards run from newest to oldest, so index 1 is item 2, the one with markup in its title.
        auto* titre = cartes(page)[1]->findChild<QLabel*>(u"titreActualite"_s);
        QCOMPARE(titre->text(), u"<b>Gras</b>"_s);
        QCOMPARE(titre->textFormat(), Qt::PlainText);
        QCOMPARE(texteVisible(cartes(page)[0], u"dateActualite"_s), u"5 mars 2026"_s);
        QVERIFY(texteVisible(page, u"texteAucuneActualite"_s).isEmpty());
        QCOMPARE(page->findChild<QToolButton*>(u"retour"_s)->isVisible(), true);

        page->findChild<actualites_page::DefilementTirable*>()->setFocus();
        QTest::keyClick(page, Qt::Key_F5);
        QTRY_COMPARE(requetes(), 3); // the load before the page, the page's own, then F5
        QTRY_VERIFY(!page->rafraichissementEnCours());
        QTRY_COMPARE(cartes(page).size(), 3);
        // By now all three items were read before this load began, so marks worked out afresh from
        // the read state would have vanished.
        for (const auto* carte : cartes(page))
            QVERIFY(carte->nouvelle());

        // In English, the long date and the mark.
        appliquerLangue(u"en"_s);
        // A change of language rebuilds the cards, so the first one is looked up at each attempt.
        // Once its date is in the new language, the mark can be compared without waiting.
        QTRY_COMPARE(texteDeLaPremiere(page, u"dateActualite"_s), u"March 5, 2026"_s);
        QCOMPARE(texteDeLaPremiere(page, u"marqueNouveau"_s), u"New"_s);
        appliquerLangue(u"de"_s);
        QTRY_COMPARE(texteDeLaPremiere(page, u"dateActualite"_s), u"5. März 2026"_s);
    }

    // The page joins a load that runs; a pull past the top loads again.
    void rafraichir() {
        servir(reponse(Json::array({element(1, "2026-01-05T10:00:00Z")})));
        // The slow answer keeps the first load running while the page is built and F5 is pressed;
        // with a quick one there might be nothing left to join.
        QVERIFY(_service.simuler(cheminMessages, u"lent:300"_s));
        // The task is kept and not awaited at once, so that the page opens during the load.
        auto enCours = Actualites::charger();
        FenetreTest f(new ActualitesPage, {600, 800});
        auto* page = static_cast<ActualitesPage*>(f.navigateur->pageCourante());
        QTRY_VERIFY(page->rafraichissementEnCours());
        QTest::keyClick(page, Qt::Key_F5);
        attendre(std::move(enCours));
        QTRY_VERIFY(!page->rafraichissementEnCours());
        // Three demands, the explicit load, the page's own and F5, led to a single request.
        QCOMPARE(requetes(), 1);
        QTRY_COMPARE(idsDesCartes(page), QList<qint64>{1});

        QVERIFY(_service.simuler(cheminMessages, u"normal"_s));
        auto* defilement = page->findChild<actualites_page::DefilementTirable*>();
        const QPointF point(50, 50);
        // Two wheel notches upwards, 120 units each, sent straight to the viewport while the list
        // is already at its top. The request count then goes from 1 to 2.
        for (int cran = 0; cran < 2; ++cran) {
            QWheelEvent molette(point, defilement->viewport()->mapToGlobal(point), QPoint(),
                                QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                                false);
            QApplication::sendEvent(defilement->viewport(), &molette);
        }
        QTRY_COMPARE(requetes(), 2);
    }

    // Offline: the notice over the kept items; without items, the empty message only.
    void horsLigne() {
        FenetreTest f(new QWidget, {600, 800});
        auto* bouton = new BoutonActualites(Qt::black, f.navigateur->pageCourante());
        // Nothing answers at this address, so the load fails. The module has just been reset and
        // has no items to fall back on.
        pointerLeModuleSur(BancEssai::adresseSansService());
        auto* page = new ActualitesPage;
        f.navigateur->push(page);
        QTRY_VERIFY(Actualites::horsLigne().valeur());
        QTRY_VERIFY(!page->rafraichissementEnCours());
        // The rebuilt rows show once the event loop has run.
        QTRY_COMPARE(texteVisible(page, u"texteAucuneActualite"_s),
                     u"Aucune actualité pour le moment."_s);
        QVERIFY(texteVisible(page, u"texteHorsLigne"_s).isEmpty());
        QVERIFY(page->findChild<QLabel*>(u"megaphone"_s)->isVisibleTo(page));
        // isHidden() reads the button's own state. isVisible() would also be false merely because
        // the page holding it is not on screen.
        QVERIFY(bouton->isHidden());
        f.navigateur->pop();

        pointerLeModuleSur(_service.base());
        servir(reponse(Json::array({element(1, "2026-01-05T10:00:00Z")})));
        // A successful load clears the offline flag and leaves one item to show when the
        // connection is lost again.
        attendre(Actualites::charger());
        QVERIFY(!Actualites::horsLigne().valeur());
        pointerLeModuleSur(BancEssai::adresseSansService());
        // A new page is needed, since it is the load made on opening that meets the missing
        // service.
        page = new ActualitesPage;
        f.navigateur->push(page);
        QTRY_VERIFY(Actualites::horsLigne().valeur());
        QTRY_COMPARE(texteVisible(page, u"texteHorsLigne"_s),
                     u"Pas de connexion : voici les dernières actualités enregistrées."_s);
        QTRY_COMPARE(idsDesCartes(page), QList<qint64>{1});
        QVERIFY(texteVisible(page, u"texteAucuneActualite"_s).isEmpty());
    }

    // Two important items: the newer first, read before it shows; the one without a link
    // has OK only; then nothing more.
    void actualiteImportante() {
        // Item 22 is the newest but not important, so it must be passed over: the dialogs show 21,
        // then 20.
        servir(reponse(Json::array(
            {element(20, "2026-01-05T10:00:00Z", {}, nullptr, true),
             element(21, "2026-02-05T10:00:00Z", {}, "https://sorvane.example/21", true),
             element(22, "2026-03-05T10:00:00Z")})));
        attendre(Actualites::charger());
        FenetreTest f(new QWidget, {600, 800});
        QWidget* contexte = f.navigateur->pageCourante();

        // The task ends only when the dialog closes, so it is kept here and awaited after the
        // click. Awaiting it at once would block, with nobody to press OK.
        auto premiere = actualites_page::montrerActualiteImportante(contexte);
        QTRY_VERIFY(dialogue(&f.fenetre) != nullptr);
        QWidget* contenu = dialogue(&f.fenetre);
        QCOMPARE(texteVisible(contenu, u"titreDialogue"_s), u"Actualité 21"_s);
        QCOMPARE(texteVisible(contenu, u"texteDialogue"_s), u"Texte de Actualité 21"_s);
        // The list is sorted 22, 21, 20, so index 1 is the item displayed. It counts as read while
        // its dialog is still open, before OK is pressed.
        QVERIFY(Actualites::estLue(Actualites::liste().valeur()[1]));
        auto* enSavoirPlus = contenu->findChild<QPushButton*>(u"enSavoirPlus"_s);
        QVERIFY(enSavoirPlus != nullptr);
        QCOMPARE(enSavoirPlus->text(), u"En savoir plus"_s);
        cliquerOk(contenu);
        attendre(std::move(premiere));
        QTRY_VERIFY(dialogue(&f.fenetre) == nullptr);
        // OK closes the dialog without opening the link, even though this item has one.
        QVERIFY(_lanceur.appels().isEmpty());

        // Item 21 is now read, which leaves 20 as the only important item still to show.
        auto seconde = actualites_page::montrerActualiteImportante(contexte);
        QTRY_VERIFY(dialogue(&f.fenetre) != nullptr);
        contenu = dialogue(&f.fenetre);
        QCOMPARE(texteVisible(contenu, u"titreDialogue"_s), u"Actualité 20"_s);
        QVERIFY(contenu->findChild<QPushButton*>(u"enSavoirPlus"_s) == nullptr);
        cliquerOk(contenu);
        attendre(std::move(seconde));
        QTRY_VERIFY(dialogue(&f.fenetre) == nullptr);

        // With both important items read, the task ends by itself and can be awaited directly.
        // Item 22 is still unread but doesn't bring up a dialog.
        attendre(actualites_page::montrerActualiteImportante(contexte));
        QVERIFY(dialogue(&f.fenetre) == nullptr);
    }

    // "En savoir plus" closes the dialog, then opens the link; a refusal or a broken
    // launcher says so for 4 seconds; a card's link opens the same way.
    void liens() {
        servir(reponse(Json::array(
            {element(30, "2026-01-05T10:00:00Z", {}, "https://sorvane.example/30", true)})));
        attendre(Actualites::charger());
        FenetreTest f(new QWidget, {600, 800});
        QWidget* contexte = f.navigateur->pageCourante();

        // Two ways of failing: the launcher answers no, then it breaks. Both must give the same
        // message.
        for (const bool enPanne : {false, true}) {
            // Showing the dialog marks item 30 as read, so the second pass would have nothing to
            // show. The saved marks go first, then the state in memory, and the list is loaded
            // again.
            Preferences::instance().supprimer(Actualites::cleLues);
            Actualites::reinitialiser();
            attendre(Actualites::charger());
            _lanceur.vider();
            _lanceur.definirReponse(false);
            _lanceur.definirEnPanne(enPanne);
            auto montrer = actualites_page::montrerActualiteImportante(contexte);
            QTRY_VERIFY(dialogue(&f.fenetre) != nullptr);
            QTest::mouseClick(dialogue(&f.fenetre)->findChild<QPushButton*>(u"enSavoirPlus"_s),
                              Qt::LeftButton);
            attendre(std::move(montrer));
            QTRY_VERIFY(dialogue(&f.fenetre) == nullptr);
            // A broken launcher fails before it records anything.
            if (!enPanne)
                QCOMPARE(_lanceur.resume(),
                         QStringList{u"ouvrir externe https://sorvane.example/30"_s});
            BarreMessage* barre = BarreMessage::courante(contexte);
            QVERIFY(barre != nullptr);
            QCOMPARE(barre->texte(), u"Impossible d'ouvrir le lien."_s);
            QCOMPARE(barre->duree(), std::chrono::milliseconds(4000));
            // Hidden before the next pass, so that the bar found there belongs to the second
            // failure and not to this one.
            barre->masquer();
        }

        _lanceur.vider();
        _lanceur.definirReponse(true);
        _lanceur.definirEnPanne(false);
        // The loads above have already been counted, so the page's own load is measured as a
        // difference.
        const int avant = requetes();
        auto* page = new ActualitesPage;
        f.navigateur->push(page);
        QTRY_COMPARE(requetes(), avant + 1); // the page's own load
        // Waits for the load to end and the card to be there before taking the link button, which
        // a later rebuild would destroy.
        QTRY_VERIFY(!page->rafraichissementEnCours());
        QTRY_COMPARE(cartes(page).size(), 1);
        auto* lien = cartes(page)[0]->findChild<QPushButton*>(u"lienActualite"_s);
        QCOMPARE(lien->text(), u"En savoir plus"_s);
        QTest::mouseClick(lien, Qt::LeftButton);
        QTRY_COMPARE(_lanceur.resume(),
                     QStringList{u"ouvrir externe https://sorvane.example/30"_s});
        // A missing message can't be waited for, so a short pause lets a late one appear before
        // the check that there is none.
        QTest::qWait(20);
        QCOMPARE(BarreMessage::courante(page), nullptr);
    }

    // Saves pictures of the page and of the dialog in each language, and runs only when the
    // variable names a folder. It starts its own service without a document folder, so the content
    // is what that service provides by default.
    void captures() {
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        QDir().mkpath(dossier);
        ServiceLocal exemple;
        QVERIFY2(exemple.demarrer(), qPrintable(exemple.erreur()));
        pointerLeModuleSur(exemple.base());
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            appliquerLangue(langue);
            Preferences::instance().supprimer(Actualites::cleLues);
            Actualites::reinitialiser();
            attendre(Actualites::charger());
            // mid(2) is everything after the first two items: marking those as read leaves exactly
            // two new ones for the page to highlight.
            attendre(Actualites::marquerLues(Actualites::liste().valeur().mid(2)));
            FenetreTest f(new QWidget, {900, 760});
            auto* page = new ActualitesPage;
            f.navigateur->push(page);
            QTRY_COMPARE(page->nouvelles().size(), 2);
            QTRY_VERIFY(!page->rafraichissementEnCours());
            // Leaves the event loop a moment to lay out and paint the window before it is
            // captured.
            QTest::qWait(50);
            QVERIFY(f.fenetre.grab().save(dossier + u"/actualites_"_s + langue + u".png"_s));

            f.navigateur->pop();
            // The page has just marked the items as read, so the marks are removed and the list
            // reloaded; otherwise no important item would be left for the dialog.
            Preferences::instance().supprimer(Actualites::cleLues);
            Actualites::reinitialiser();
            attendre(Actualites::charger());
            auto montrer = actualites_page::montrerActualiteImportante(f.navigateur);
            QTRY_VERIFY(dialogue(&f.fenetre) != nullptr);
            QTest::qWait(50);
            QVERIFY(
                f.fenetre.grab().save(dossier + u"/actualite_importante_"_s + langue + u".png"_s));
            // The dialog must be closed for the task to end, and that has to happen before the
            // window goes out of scope at the end of this pass.
            cliquerOk(dialogue(&f.fenetre));
            attendre(std::move(montrer));
        }
    }
};

// Creates a QApplication, which widgets, painting and simulated mouse and key events require.
QTEST_MAIN(TestActualitesPage)
#include "test_actualites_page.moc"
