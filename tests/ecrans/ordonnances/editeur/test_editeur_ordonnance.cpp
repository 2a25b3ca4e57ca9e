// The prescription editor: the patient inputs and their autosave, what is missing before an
// issue, the line cards (quick texts, warnings, moving a line), free-text lines, refills,
// the template import, and the issue online, with new terms, after a time-out and offline.

#include "aides_ecran.h"
#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/commun/constantes.h"
#include "donnees/medicaments/med_controller.h"
#include "donnees/medicaments/medicament.h"
#include "donnees/medicaments/medicaments_db_helper.h"
#include "donnees/ordonnances/hors_ligne/poste_hors_ligne.h"
#include "donnees/ordonnances/ord_brouillon.h"
#include "donnees/ordonnances/ord_erreur.h"
#include "donnees/ordonnances/ord_locales.h"
#include "donnees/ordonnances/ord_messages.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "ecrans/ordonnances/editeur/carte_ligne.h"
#include "ecrans/ordonnances/editeur/editeur_ordonnance_page.h"
#include "ecrans/ordonnances/editeur/modeles_page.h"
#include "ecrans/ordonnances/editeur/ordonnance_page.h"
#include "fenetre_test.h"
#include "noyau/horloge.h"
#include "noyau/localisateur.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/route_modale.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::StringLiterals;
using editeur_ordonnance::CarteLigne;
using Json = nlohmann::ordered_json;

namespace {

// Runs the editor against the draft singleton, its stored copy, the local service and the store of
// prescriptions signed offline. A test usually fills the draft, opens the page with ouvrir, acts
// on widgets found by object name, then compares the draft in memory, the stored text from
// stocke() and the requests that envois reads from the journal. An issue goes through preparer,
// ouvrir and emettre, and ends either on an OrdonnancePage with the draft emptied or with a
// message and the draft kept. Since much of this state outlives a test, init empties it and
// cleanup undoes the clock, the delays and the session.
const QString entree = QString::fromUtf16(OrdBrouillon::entree);

// The defaults give a line without a warning: an authorisation that ends in 2099 and a "sûre"
// match. With libre set, finAmm and dpml are ignored, and those fields stay empty along with the
// INN, the form and the number.
LigneOrdonnance ligne(const QString& libelle, const QString& finAmm = u"2099-01-01"_s,
                      const QString& dpml = u"sûre"_s, bool libre = false) {
    LigneOrdonnance::Champs champs;
    champs.libelle = libelle;
    champs.dci = libre ? QString() : u"paracétamol"_s;
    champs.forme = libre ? QString() : u"Comprimé 500 mg"_s;
    champs.amm = libre ? QString() : u"AMM-1"_s;
    champs.quantite = u"1"_s;
    champs.texteLibre = libre;
    champs.finAmm = libre ? QString() : finAmm;
    champs.correspondanceDpml = libre ? QString() : dpml;
    return LigneOrdonnance(std::move(champs));
}

// The match is fixed to "sûre", so importModele can tell a line updated from the catalogue from
// one that kept the template's "modèle".
Medicament medicament(const QString& nom, const QString& amm, const QString& finAmm) {
    return Medicament({.nom = nom,
                       .dci = u"dci"_s,
                       .amm = amm,
                       .finAmm = finAmm,
                       .correspondanceDpml = u"sûre"_s});
}

} // namespace

class TestEditeurOrdonnance final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    std::unique_ptr<FenetreTest> _fenetre;

    OrdBrouillon& brouillon() { return OrdBrouillon::instance(); }

    // Keeps a window that is already there, so a test can close the editor and open it again in
    // the same window, or prepare one of another size as captures does.
    EditeurOrdonnancePage* ouvrir() {
        if (!_fenetre)
            _fenetre = std::make_unique<FenetreTest>(new QWidget, QSize(900, 1000));
        auto* page = new EditeurOrdonnancePage;
        _fenetre->navigateur->push(page);
        // On failure QTRY_VERIFY runs a bare return, which would not compile in a function that
        // returns a pointer. The lambda contains it, so after a failed wait the page is still
        // returned and the test goes on.
        [&] { QTRY_VERIFY(page->charge()); }();
        return page;
    }

    void fermer() { QVERIFY(_fenetre->navigateur->pop()); }

    QString stocke() { return _banc.stockage().valeur(entree); }

    ControleOrdonnances _controle{_banc};

    Json controle(const QByteArray& methode, const QString& chemin, const Json& corps = nullptr) {
        return _controle.demander(methode, chemin, corps);
    }

    // The sample doctor 12, signed in on the stand-in.
    void connecterMedecin() { _controle.connecterMedecin(); }

    // The posts to a file of the service, their bodies in order.
    std::vector<Json> envois(const std::string& fichier) {
        std::vector<Json> corps;
        for (const Json& requete : controle("GET", u"/_controle/ordonnances/journal"_s)) {
            // The slash before the file name makes the whole last part of the path match, not just
            // its ending. Parsing is told not to throw, so a body that is not JSON still takes its
            // place in the list and the number of posts stays exact.
            if (requete.value("methode", "") == "POST" &&
                requete.value("cible", "").ends_with("/" + fichier))
                corps.push_back(Json::parse(requete.value("corps", "null"), nullptr, false));
        }
        return corps;
    }

    // The prescriptions of the signed-in doctor whose patient has that name.
    std::size_t emises(const QString& patient) {
        return attendre(OrdApi::mesOrdonnances(1, patient)).first.size();
    }

    // A draft that can be issued, then the main button and the confirmation.
    void emettre(EditeurOrdonnancePage* page) {
        // A failed QVERIFY in a helper leaves the helper, not the test that called it, so the
        // caller's next lines still run.
        QPushButton* bouton = page->findChild<QPushButton*>(u"emettre"_s);
        QVERIFY(bouton->isEnabled());
        QTest::mouseClick(bouton, Qt::LeftButton);
        repondre(u"boutonConfirmer"_s);
    }

    // A name, an age and one line are the three things the editor asks for before it enables the
    // main button.
    void preparer(const QString& nom) {
        brouillon().definirPatient(
            PatientOrdonnance({.nom = nom, .age = 30, .ageUnite = u"ans"_s}));
        brouillon().lignes() = {ligne(u"Doliprane"_s)};
    }

    // Waits for the dialog and returns its text, or an empty string when none appears, so that the
    // caller's comparison fails instead of reading through a null pointer.
    QString dialogue() {
        QLabel* texte = nullptr;
        [&] { QTRY_VERIFY((texte = visible<QLabel>(&_fenetre->fenetre, u"texteDialogue"_s))); }();
        return texte != nullptr ? texte->text() : QString();
    }

    // Clicks the visible button of that name in the dialog standing over the window.
    void repondre(const QString& nom) {
        QPushButton* bouton = nullptr;
        QTRY_VERIFY((bouton = visible<QPushButton>(&_fenetre->fenetre, nom)) != nullptr);
        QTest::mouseClick(bouton, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() {
        RouteModale::definirAnimationsActives(false);
        _banc.activerCle();
        _banc.demarrerService();
        appliquerLangue(u"fr"_s);
        // The draft is loaded once for the whole class; init then empties it instead of reading it
        // again.
        attendre(brouillon().charger());
    }

    void init() {
        attendre(OrdLocales::fermer());
        _banc.reinitialiser();
        controle("POST", u"/_controle/ordonnances/reinitialiser"_s, Json::object());
        attendre(brouillon().vider());
        // Last, so that whatever was written while the draft was being emptied goes too and the
        // test starts from an empty storage.
        _banc.stockage().vider();
    }

    void cleanup() {
        // The window goes first, so the editor is gone before the clock, the delays, the
        // controller and the session it works with are put back.
        _fenetre.reset();
        socle::Horloge::reinitialiser();
        PosteHorsLigne::_reinitialiserPourTests();
        // Called without an argument, it takes back the 400 ms limit that reprisApresDelai sets,
        // even when that test stops early.
        OrdApi::_definirDelaisPourTests();
        Localisateur::reinitialiser();
        attendre(OrdSession::instance().effacer());
    }

    // The patient inputs reach the stored draft 600 ms after the last key, as typed; the
    // inputs show them back when the editor opens again.
    void patientEnregistre() {
        EditeurOrdonnancePage* page = ouvrir();
        QTest::keyClicks(page->findChild<QLineEdit*>(u"nomPatient"_s), u"  Awa  "_s);
        // The age field refuses the letter, so "3a4" leaves 34.
        QTest::keyClicks(page->findChild<QLineEdit*>(u"agePatient"_s), u"3a4"_s);
        QTest::mouseClick(page->findChild<QPushButton*>(u"segment_mois"_s), Qt::LeftButton);
        QTest::keyClicks(page->findChild<QLineEdit*>(u"poidsPatient"_s), u"7,25kg"_s);
        QTest::mouseClick(page->findChild<QPushButton*>(u"segment_F"_s), Qt::LeftButton);
        QCOMPARE(page->findChild<QLineEdit*>(u"agePatient"_s)->text(), u"34"_s);
        // Holds only while the 600 ms are still running, so no step that waits may be put between
        // the typing and this line.
        QVERIFY(!stocke().contains(u"Awa"_s));
        // Compared as stored text, so the order of the keys counts. The name keeps its spaces, and
        // the typed "7,25kg" has become the number 7.25.
        const QString attendu =
            uR"("patient":{"nom":"  Awa  ","age":34,"age_unite":"mois","poids_kg":7.25,"sexe":"F"})"_s;
        QTRY_VERIFY(stocke().contains(attendu));

        fermer();
        page = ouvrir();
        QCOMPARE(page->findChild<QLineEdit*>(u"nomPatient"_s)->text(), u"  Awa  "_s);
        // The stored point is shown again as the French decimal comma.
        QCOMPARE(page->findChild<QLineEdit*>(u"poidsPatient"_s)->text(), u"7,25"_s);
        QVERIFY(page->findChild<QPushButton*>(u"segment_mois"_s)->isChecked());
        QVERIFY(page->findChild<QPushButton*>(u"segment_F"_s)->isChecked());

        // "–" removes the sex; closing at once still stores.
        QTest::mouseClick(page->findChild<QPushButton*>(u"segmentAucun"_s), Qt::LeftButton);
        fermer();
        QTRY_VERIFY(stocke().contains(uR"("sexe":null)"_s));
    }

    void poids_data() {
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("stocke");
        QTest::addColumn<QString>("montre");
        QTest::newRow("virgule") << u"72,5"_s << u"72.5"_s << u"72,5"_s;
        // The weight is stored as a floating-point number, which the JSON library writes as 70.0,
        // while the field shows it without the needless decimal.
        QTest::newRow("entier écrit 70.0") << u"70.0"_s << u"70.0"_s << u"70"_s;
        // Text that does not make a number is stored as null, so the field is empty when the
        // editor opens again.
        QTest::newRow("deux virgules") << u"1,2,3"_s << u"null"_s << QString();
        QTest::newRow("point seul") << u"."_s << u"null"_s << QString();
    }
    void poids() {
        QFETCH(QString, tape);
        QFETCH(QString, stocke);
        QFETCH(QString, montre);
        EditeurOrdonnancePage* page = ouvrir();
        QTest::keyClicks(page->findChild<QLineEdit*>(u"poidsPatient"_s), tape);
        fermer();
        // The method needs this-> because the column variable of the same name hides it. The comma
        // at the end closes the number: without it, a search for 72.5 would also accept 72.55.
        QTRY_VERIFY(this->stocke().contains(u"\"poids_kg\":"_s + stocke + u','));
        page = ouvrir();
        QCOMPARE(page->findChild<QLineEdit*>(u"poidsPatient"_s)->text(), montre);
    }

    // The first missing item, the main button and the app-bar actions follow the draft.
    void manque_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("age");
        QTest::addColumn<bool>("avecLigne");
        QTest::addColumn<QString>("message");
        QTest::newRow("nom d'espaces")
            << u"   "_s << u"40"_s << true << u"Indiquez le nom du patient."_s;
        QTest::newRow("sans âge") << u"Awa"_s << QString() << true
                                  << u"Indiquez l’âge du patient."_s;
        // Age 0 is a valid age, so the message moves on to the missing line. The rows follow the
        // order of the checks: name, age, then line.
        QTest::newRow("âge 0, sans ligne")
            << u"Awa"_s << u"0"_s << false << u"Ajoutez au moins un médicament."_s;
        QTest::newRow("complet") << u"Awa"_s << u"0"_s << true << QString();
    }
    void manque() {
        QFETCH(QString, nom);
        QFETCH(QString, age);
        QFETCH(bool, avecLigne);
        QFETCH(QString, message);
        // Added before the editor opens, so the page finds the line in the draft when it is built.
        if (avecLigne)
            brouillon().lignes().push_back(ligne(u"Doliprane"_s));
        EditeurOrdonnancePage* page = ouvrir();
        QTest::keyClicks(page->findChild<QLineEdit*>(u"nomPatient"_s), nom);
        QTest::keyClicks(page->findChild<QLineEdit*>(u"agePatient"_s), age);
        auto* texte = page->findChild<QLabel*>(u"manque"_s);
        QCOMPARE(texte->isVisible(), !message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(texte->text(), message);
        QCOMPARE(page->findChild<QPushButton*>(u"emettre"_s)->isEnabled(), message.isEmpty());
        // Saving a template depends on the lines alone, so it is offered even while the name or
        // the age is missing.
        QCOMPARE(page->findChild<QToolButton*>(u"enregistrerModele"_s)->isVisible(), avecLigne);
        // A blank name and no line: nothing to clear, whatever the age.
        QCOMPARE(page->findChild<QToolButton*>(u"viderBrouillon"_s)->isVisible(),
                 avecLigne || !nom.trimmed().isEmpty());
    }

    // The cards: texts and warnings, quick texts, the menu by position, and a moved line
    // that keeps its card with its text, focus and cursor.
    void cartes() {
        // One line for each case: no warning, an authorisation that ended in 2001, free text, and
        // a match that is not "sûre".
        brouillon().lignes() = {ligne(u"Doliprane"_s), ligne(u"Amoxil"_s, u"2001-01-01"_s),
                                ligne(u"Repos"_s, {}, {}, true),
                                ligne(u"Inconnu"_s, u"2099-01-01"_s, u"probable"_s)};
        EditeurOrdonnancePage* page = ouvrir();
        // A copy of the pointers in their first order. The later comparisons use it to prove that
        // cards are moved and not rebuilt.
        const std::vector<CarteLigne*> cartes = page->cartes();
        QCOMPARE(cartes.size(), std::size_t(4));
        // A card without the label and a card whose label is empty both give an empty string.
        auto avertissement = [](CarteLigne* carte) {
            auto* texte = carte->findChild<QLabel*>(u"avertissement"_s);
            return texte != nullptr ? texte->text() : QString();
        };
        QCOMPARE(avertissement(cartes[0]), QString());
        QCOMPARE(avertissement(cartes[1]), u"AMM expirée selon le répertoire de la DPML."_s);
        QCOMPARE(avertissement(cartes[2]), QString());
        QCOMPARE(cartes[2]->findChild<QLabel*>(u"marqueLibre"_s)->text(), u"Ligne libre"_s);
        QCOMPARE(avertissement(cartes[3]), u"Aucune AMM trouvée dans le répertoire de la DPML."_s);
        QCOMPARE(cartes[0]->findChild<QLabel*>(u"details"_s)->text(),
                 u"paracétamol · Comprimé 500 mg"_s);

        // Entries are read by object name, so the check does not depend on the language. The first
        // card has no "haut" and the last no "bas".
        auto entrees = [](CarteLigne* carte) {
            QStringList noms;
            for (QAction* action : carte->menu()->actions())
                noms.append(action->objectName());
            return noms;
        };
        QCOMPARE(entrees(cartes[0]), (QStringList{u"bas"_s, u"suppr"_s}));
        QCOMPARE(entrees(cartes[1]), (QStringList{u"haut"_s, u"bas"_s, u"suppr"_s}));
        QCOMPARE(entrees(cartes[3]), (QStringList{u"haut"_s, u"suppr"_s}));

        // Quick texts: appended to a posology, in place of a duration.
        CarteLigne* carte = cartes[1];
        QTest::keyClicks(carte->posologie(), u"1 cp "_s);
        QTest::keyClicks(carte->duree(), u"3 jours"_s);
        // The chips for posology and duration share one object name, so they are told apart by
        // their text.
        auto puce = [carte](const QString& texte) {
            for (QPushButton* bouton : carte->findChildren<QPushButton*>(u"aide"_s))
                if (bouton->text() == texte)
                    return bouton;
            return static_cast<QPushButton*>(nullptr);
        };
        QTest::mouseClick(puce(u"1 cp le soir"_s), Qt::LeftButton);
        QTest::mouseClick(puce(u"7 jours"_s), Qt::LeftButton);
        // The space typed after "1 cp" is dropped before ", " and the quick text are added. The
        // duration "3 jours" is replaced as a whole.
        QCOMPARE(carte->posologie()->toPlainText(), u"1 cp, 1 cp le soir"_s);
        QCOMPARE(carte->duree()->text(), u"7 jours"_s);
        QCOMPARE(brouillon().lignes()[1].posologie(), u"1 cp, 1 cp le soir"_s);
        QCOMPARE(brouillon().lignes()[1].duree(), u"7 jours"_s);
        carte->findChild<QCheckBox*>(u"nonSubstituable"_s)->click();
        QVERIFY(brouillon().lignes()[1].nonSubstituable());
        // Typing changed no card.
        QCOMPARE(page->cartes(), cartes);

        // Line 2 moves up with its card, text, focus and cursor.
        carte->posologie()->setFocus();
        QTextCursor curseur = carte->posologie()->textCursor();
        // Position 3 lies inside "1 cp", after "1 c", so a cursor thrown back to the start or to
        // the end would be noticed.
        curseur.setPosition(3);
        carte->posologie()->setTextCursor(curseur);
        const int ecritures = _banc.stockage().ecritures();
        // For the second line the first entry is "haut", as checked above.
        carte->menu()->actions().first()->trigger();
        QCOMPARE(page->cartes()[0], carte);
        QCOMPARE(page->cartes()[1], cartes[0]);
        QCOMPARE(brouillon().lignes()[0].libelle(), u"Amoxil"_s);
        QCOMPARE(carte->findChild<QLabel*>(u"numero"_s)->text(), u"1."_s);
        QCOMPARE(carte->posologie()->toPlainText(), u"1 cp, 1 cp le soir"_s);
        QCOMPARE(carte->posologie()->textCursor().position(), 3);
        QVERIFY(carte->posologie()->hasFocus());
        QCOMPARE(entrees(carte), (QStringList{u"bas"_s, u"suppr"_s}));
        // Saved at once, not 600 ms later.
        QTRY_VERIFY(_banc.stockage().ecritures() > ecritures);
        QVERIFY(stocke().indexOf(u"Amoxil"_s) < stocke().indexOf(u"Doliprane"_s));

        // Deleting: no confirmation, the others keep their cards.
        cartes[2]->menu()->actions().last()->trigger();
        // The cartes vector still has the order from before the move. Only the first two lines
        // changed places, so cartes[2] was still the third line, "Repos", and cartes[3] now takes
        // index 2 and number 3. The deleted card must not be used after this.
        QCOMPARE(brouillon().lignes().size(), std::size_t(3));
        QCOMPARE(page->cartes()[2], cartes[3]);
        QCOMPARE(cartes[3]->findChild<QLabel*>(u"numero"_s)->text(), u"3."_s);
    }

    // A free-text line from the dialog, trimmed; refills stay within 0 to 12.
    // Chips wider than their row scroll sideways with the bar under them, never over
    // them: every chip keeps its whole height in the row's view, narrow or wide.
    void aidesEntieresQuandEllesDefilent() {
        QWidget hote;
        auto* colonne = new QVBoxLayout(&hote);
        // The callback does nothing because this test is about the layout, not about what a chip
        // inserts.
        auto* aides =
            new editeur_ordonnance::Aides({u"1 cp × 3/j"_s, u"1 cp × 2/j"_s, u"1 cp le soir"_s,
                                           u"1 c. à café × 3/j"_s, u"si douleur"_s},
                                          [](const QString&) {});
        colonne->addWidget(aides);
        colonne->addStretch(1);
        // Checks the vertical edges alone: a chip may well lie outside the view sideways, since
        // that is what the scroll bar is for.
        const auto entieres = [aides] {
            const QRect vue = aides->viewport()->rect();
            for (const QPushButton* puce : aides->findChildren<QPushButton*>(u"aide"_s)) {
                const QRect ici(puce->mapTo(aides->viewport(), QPoint()), puce->size());
                if (ici.top() < vue.top() || ici.bottom() > vue.bottom())
                    return false;
            }
            return true;
        };
        hote.resize(220, 200);
        hote.show();
        // Sizes and the visibility of the bar are settled only once the window is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(&hote));
        QTRY_VERIFY(aides->horizontalScrollBar()->isVisible());
        QTRY_VERIFY(entieres());
        hote.resize(900, 200);
        QTRY_VERIFY(!aides->horizontalScrollBar()->isVisible());
        QVERIFY(entieres());
        // Without the bar the view takes the full height of the row, so no empty strip is left
        // where the bar was.
        QCOMPARE(aides->viewport()->height(), aides->height());
    }

    // Adds a free-text line through its dialog, where the spaces around the text are removed and
    // the quantity becomes 1, then takes the refills from 0 to their limit of 12.
    void ligneLibreEtRenouvellements() {
        EditeurOrdonnancePage* page = ouvrir();
        QTest::mouseClick(page->findChild<QPushButton*>(u"ligneLibre"_s), Qt::LeftButton);
        QLineEdit* champ = nullptr;
        QTRY_VERIFY((champ = visible<QLineEdit>(&_fenetre->fenetre, u"champ"_s)) != nullptr);
        QTest::keyClicks(champ, u"  Repos au lit  "_s);
        repondre(u"boutonConfirmer"_s);
        QTRY_COMPARE(page->cartes().size(), std::size_t(1));
        // A reference into the draft's own list, good only as long as no line is added or removed.
        const LigneOrdonnance& libre = brouillon().lignes().front();
        QCOMPARE(libre.libelle(), u"Repos au lit"_s);
        QVERIFY(libre.texteLibre());
        QCOMPARE(libre.quantite(), u"1"_s);
        QTRY_VERIFY(stocke().contains(u"Repos au lit"_s));

        auto* moins = page->findChild<QToolButton*>(u"moins"_s);
        auto* plus = page->findChild<QToolButton*>(u"plus"_s);
        QVERIFY(!moins->isEnabled());
        // Twelve presses from 0 land exactly on the limit, where the plus button is disabled just
        // as the minus button was at 0.
        for (int i = 0; i < 12; ++i)
            QTest::mouseClick(plus, Qt::LeftButton);
        QVERIFY(!plus->isEnabled());
        QCOMPARE(brouillon().renouvellements(), 12);
        QCOMPARE(page->findChild<QLabel*>(u"nombreRenouvellements"_s)->text(), u"12"_s);
    }

    // A template's lines are copied; the authorisation dates come from the first catalogue
    // medicine of exactly that name (and that number, when the line has one).
    void importModele() {
        // Two medicines named Doliprane with different numbers and dates: a template line without
        // a number must take the first, with 2031.
        attendre(MedicamentsDBHelper::instance().replaceAllMeds(
            {medicament(u"Doliprane"_s, u"AMM-1"_s, u"2031-01-01"_s).toMap(),
             medicament(u"Doliprane"_s, u"AMM-2"_s, u"2032-02-02"_s).toMap(),
             medicament(u"Amoxil"_s, u"AMM-3"_s, u"2033-03-03"_s).toMap()}));
        MedController::Reglages reglages;
        reglages.cheminAsset = _banc.dossier().filePath(u"absent.json"_s);
        Localisateur::enregistrer(std::make_unique<MedController>(reglages));

        // This line is already in the draft and must stay at index 0, so the imported ones are
        // found at 1 to 3.
        brouillon().lignes().push_back(ligne(u"Déjà là"_s));
        EditeurOrdonnancePage* page = ouvrir();
        QTest::mouseClick(page->findChild<QPushButton*>(u"utiliserModele"_s), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<ModelesPage*>(_fenetre->navigateur->pageCourante()) != nullptr);
        auto modeleLigne = [](const QString& libelle, const QString& amm) {
            LigneOrdonnance::Champs champs;
            champs.libelle = libelle;
            champs.amm = amm;
            // The 1999 date and the "modèle" match occur nowhere in the catalogue, so finding them
            // after the import means that no medicine was matched.
            champs.finAmm = u"1999-09-09"_s;
            champs.correspondanceDpml = u"modèle"_s;
            return LigneOrdonnance(std::move(champs));
        };
        auto modele = std::make_shared<const ModeleOrdonnance>(
            7, u"Fièvre"_s,
            std::vector<LigneOrdonnance>{modeleLigne(u"Doliprane"_s, QString()),
                                         modeleLigne(u"Amoxil"_s, u"AMM-9"_s),
                                         modeleLigne(u"doliprane"_s, QString())});
        // Closes the templates page with a choice built here, so the import is tested without any
        // template on the service.
        _fenetre->navigateur->pop(QVariant::fromValue(ModelesPage::Choix(modele)));

        QTRY_COMPARE(brouillon().lignes().size(), std::size_t(4));
        QCOMPARE(page->cartes().size(), std::size_t(4));
        const std::vector<LigneOrdonnance>& lignes = brouillon().lignes();
        QCOMPARE(lignes[1].finAmm(), u"2031-01-01"_s);
        QCOMPARE(lignes[1].correspondanceDpml(), u"sûre"_s);
        // The date and the match come from the catalogue, but the number stays empty as it was in
        // the template.
        QCOMPARE(lignes[1].amm(), QString());
        // The name Amoxil is in the catalogue, but under AMM-3 and not AMM-9, so the template's
        // own date stays.
        QCOMPARE(lignes[2].finAmm(), u"1999-09-09"_s);
        // The name is compared with its case: "doliprane" does not find "Doliprane".
        QCOMPARE(lignes[3].finAmm(), u"1999-09-09"_s);
        QCOMPARE(lignes[3].correspondanceDpml(), u"modèle"_s);
        // Counts the imported lines, not the four now in the draft.
        QTRY_COMPARE(messageAffiche(page), u"3 médicaments ajoutés."_s);
    }

    // The draft's lines saved as a template under the trimmed name, without the patient.
    void enregistrerModele() {
        connecterMedecin();
        preparer(u"Awa Modele"_s);
        EditeurOrdonnancePage* page = ouvrir();
        QTest::mouseClick(page->findChild<QToolButton*>(u"enregistrerModele"_s), Qt::LeftButton);
        QLineEdit* champ = nullptr;
        QTRY_VERIFY((champ = visible<QLineEdit>(&_fenetre->fenetre, u"champ"_s)) != nullptr);
        QTest::keyClicks(champ, u" Fievre adulte "_s);
        repondre(u"boutonConfirmer"_s);
        QTRY_COMPARE(messageAffiche(page), u"Modèle enregistré."_s);
        // Read after the message is shown, so the request is already in the journal.
        const std::vector<Json> envoyes = envois("modeles.php");
        QCOMPARE(envoyes.size(), std::size_t(1));
        QCOMPARE(envoyes[0].value("action", ""), "enregistrer");
        QCOMPARE(envoyes[0].value("nom", ""), "Fievre adulte");
        // The lines must be sent in the form that versServeur gives them.
        QVERIFY(envoyes[0]["lignes"] == Json::array({ligne(u"Doliprane"_s).versServeur()}));
        QVERIFY(!envoyes[0].contains("patient"));
    }

    // New terms: one acceptance, then the same request again; a second refusal or a
    // declined dialog ends with the general message, the draft kept.
    void conditions_data() {
        QTest::addColumn<bool>("refuseeEncore");
        QTest::addColumn<bool>("accepte");
        QTest::newRow("acceptées") << false << true;
        QTest::newRow("refusées à nouveau") << true << true;
        QTest::newRow("déclinées") << false << false;
    }
    void conditions() {
        QFETCH(bool, refuseeEncore);
        QFETCH(bool, accepte);
        connecterMedecin();
        // Marks the account as having new terms to accept, so the first issue is refused and the
        // dialog appears.
        controle("POST", u"/_controle/ordonnances/compte"_s,
                 Json{{"email", "medecin.verifie@exemple.cm"}, {"conditions_a_accepter", true}});
        // Forces the same refusal on creer.php itself, so accepting the terms does not help and
        // the second request fails as well.
        if (refuseeEncore)
            controle("POST", u"/_controle/ordonnances/forcer"_s,
                     Json{{"chemin", "creer.php"},
                          {"statut", 403},
                          {"ok", false},
                          {"erreur", "conditions_a_accepter"}});
        preparer(u"Awa Conditions"_s);
        EditeurOrdonnancePage* page = ouvrir();
        emettre(page);
        QCOMPARE(dialogue(), u"Les conditions d’utilisation ont changé. Les acceptez-vous pour "
                             u"continuer\u00A0?"_s);
        repondre(accepte ? u"boutonConfirmer"_s : u"boutonAnnuler"_s);

        if (accepte && !refuseeEncore) {
            QTRY_VERIFY(qobject_cast<OrdonnancePage*>(_fenetre->navigateur->pageCourante()));
            QVERIFY(brouillon().lignes().empty());
        } else {
            QTRY_COMPARE(messageAffiche(page), u"Une erreur s'est produite. Réessayez."_s);
            // The page must be ready for another attempt after a failure, not left in its sending
            // state.
            QVERIFY(!page->envoiEnCours());
            QCOMPARE(brouillon().lignes().size(), std::size_t(1));
        }
        const std::vector<Json> creer = envois("creer.php");
        const std::vector<Json> profil = envois("profil.php");
        // Accepting leads to exactly one more request, even when that one is refused too: there is
        // no second dialog and no loop. Declining leaves the first request alone and sends nothing
        // to profil.php.
        QCOMPARE(creer.size(), std::size_t(accepte ? 2 : 1));
        QCOMPARE(profil.size(), std::size_t(accepte ? 1 : 0));
        if (accepte) {
            QVERIFY(profil[0] == (Json{{"action", "accepter_conditions"}}));
            // The repeated request keeps its key, so it is still the same issue and not a second
            // prescription.
            QCOMPARE(creer[1].value("cle_client", ""), creer[0].value("cle_client", ""));
        }
    }

    // An issue the service did process after the client gave up: pressed again, the same
    // key gets the same prescription; an edit in between makes a new key.
    void reprisApresDelai_data() {
        QTest::addColumn<bool>("modifie");
        QTest::newRow("inchangé") << false;
        QTest::newRow("modifié entre-temps") << true;
    }
    void reprisApresDelai() {
        QFETCH(bool, modifie);
        connecterMedecin();
        const QString nom = modifie ? u"Awa Modifiee"_s : u"Awa Delai"_s;
        preparer(nom);
        // The client gives up after 400 ms while the service needs 1500 ms, so the editor reports
        // a failure for a request that the service goes on to complete.
        OrdApi::_definirDelaisPourTests(std::chrono::milliseconds(400));
        QVERIFY(_banc.service().simuler(u"ordonnances/creer.php"_s, u"lent:1500"_s));
        EditeurOrdonnancePage* page = ouvrir();
        emettre(page);
        QTRY_COMPARE(messageAffiche(page),
                     u"Pas de connexion au serveur. Vérifiez votre connexion internet."_s);
        QTRY_VERIFY(!page->envoiEnCours());
        QCOMPARE(brouillon().lignes().size(), std::size_t(1));
        QVERIFY(_banc.service().simuler(u"ordonnances/creer.php"_s, u"normal"_s));
        // The normal limits are put back before emises is polled, because that request goes
        // through OrdApi as well.
        OrdApi::_definirDelaisPourTests();
        // Waits until the slow request has really been recorded. Pressing again earlier would not
        // show what happens when the prescription already exists.
        QTRY_COMPARE_WITH_TIMEOUT(emises(nom), std::size_t(1), 10000);

        // A single letter added to the name is enough to count as an edit.
        if (modifie)
            QTest::keyClicks(page->findChild<QLineEdit*>(u"nomPatient"_s), u"x"_s);
        emettre(page);
        QTRY_VERIFY(qobject_cast<OrdonnancePage*>(_fenetre->navigateur->pageCourante()));
        const std::vector<Json> creer = envois("creer.php");
        QCOMPARE(creer.size(), std::size_t(2));
        QCOMPARE(creer[1].value("cle_client", "") == creer[0].value("cle_client", ""), !modifie);
        // The edited name is the old one plus "x", and the count of 2 expects the search for the
        // old name to find both. Unchanged, the second request gets the existing prescription and
        // the count stays at 1.
        QCOMPARE(emises(nom), std::size_t(modifie ? 2 : 1));
    }

    // Without network: signed on this PC when it is registered for the signed-in doctor and
    // was in contact within 30 days; otherwise the failure is shown and the draft kept.
    void horsLigne_data() {
        QTest::addColumn<qint64>("medecinDuPoste");
        QTest::addColumn<int>("joursDepuisContact");
        QTest::addColumn<bool>("avecJeton");
        QTest::addColumn<QString>("message");
        const QString reseau = u"Pas de connexion au serveur. Vérifiez votre connexion internet."_s;
        // Exactly 30 days is already too long, while 2 days is accepted. The empty message stands
        // for a text that the test looks up from the error code.
        QTest::newRow("contact il y a 30 jours") << qint64(12) << 30 << true << QString();
        QTest::newRow("poste d'un autre médecin") << qint64(99) << 2 << true << reseau;
        QTest::newRow("sans jeton") << qint64(12) << 2 << false << reseau;
        // Last: the upload this issue starts must not meet the rows above.
        QTest::newRow("poste du médecin, contact il y a 2 jours")
            << qint64(12) << 2 << true
            << u"Pas de connexion : ordonnance émise hors ligne sur ce poste. Elle sera envoyée "
               u"au serveur dès que la connexion revient."_s;
    }
    void horsLigne() {
        QFETCH(qint64, medecinDuPoste);
        QFETCH(int, joursDepuisContact);
        QFETCH(bool, avecJeton);
        QFETCH(QString, message);
        connecterMedecin();
        // The profile kept on this PC for working without network.
        (void)attendre(OrdApi::profil());
        // The kept copy may be written after profil() has answered, so it is polled for. This must
        // happen while the service can still be reached.
        QTRY_VERIFY(attendre(OrdApi::profilHorsLigne()).has_value());
        // Cleared only now, so that this row differs from the accepted one by the missing session
        // alone and not by a missing profile.
        if (!avecJeton)
            attendre(OrdSession::instance().effacer());
        const QDateTime maintenant = QDateTime::currentDateTimeUtc();
        // The clock is fixed to the same instant from which the contact date is counted back, so
        // 30 days stays exactly 30 however long the test runs.
        socle::Horloge::definir(maintenant);
        _banc.stockage().definir(QString::fromUtf16(PosteHorsLigne::entreeCle),
                                 QString::fromLatin1(QByteArray(32, '\x07').toBase64()));
        const PosteInfo poste(3, u"Poste du cabinet"_s, medecinDuPoste,
                              maintenant.addDays(-joursDepuisContact));
        _banc.stockage().definir(QString::fromUtf16(PosteHorsLigne::entreeInfo),
                                 QString::fromStdString(poste.toJson().dump()));
        // Drops what was held in memory, so that the key and the details just written to the
        // storage are the ones used.
        PosteHorsLigne::_reinitialiserPourTests();
        // The network is cut by pointing the program at an address where no service answers. The
        // variable takes effect through recharger(), so both steps are needed, here and when it is
        // restored.
        qputenv("SORVANE_SERVICE_LOCAL", BancEssai::adresseSansService().toString().toUtf8());
        constantes::recharger();
        // A failed comparison returns from the test at once; the guard still puts the real address
        // back for the tests that follow.
        const auto retablir = qScopeGuard([this] {
            qputenv("SORVANE_SERVICE_LOCAL", _banc.service().base().toString().toUtf8());
            constantes::recharger();
        });

        preparer(u"Awa Hors Ligne"_s);
        EditeurOrdonnancePage* page = ouvrir();
        // The hint looks at the doctor and the session but not at the last contact: the 30-day row
        // shows it and is refused all the same when issuing.
        QTRY_COMPARE(page->findChild<QLabel*>(u"indice"_s)->text().startsWith(u"Sans Internet"_s),
                     medecinDuPoste == 12 && avecJeton);
        emettre(page);
        const bool emise = joursDepuisContact < 30 && medecinDuPoste == 12 && avecJeton;
        if (emise) {
            QTRY_VERIFY(qobject_cast<OrdonnancePage*>(_fenetre->navigateur->pageCourante()));
            QCOMPARE(messageAffiche(&_fenetre->fenetre), message);
            QVERIFY(brouillon().lignes().empty());
        } else {
            QTRY_VERIFY(!messageAffiche(page).isEmpty());
            QTRY_VERIFY(!page->envoiEnCours());
            if (message.isEmpty())
                message = messageErreurOrd(S::courant(), OrdErreur(u"poste_sans_contact"_s));
            QCOMPARE(messageAffiche(page), message);
            QCOMPARE(brouillon().lignes().size(), std::size_t(1));
        }
        // A refused issue must leave nothing in the offline store. An accepted one leaves a single
        // entry that is still waiting to be sent.
        const std::vector<OrdLocale> lignes = attendre(OrdLocales::duMedecin(12));
        QCOMPARE(lignes.size(), std::size_t(emise ? 1 : 0));
        if (emise)
            QCOMPARE(lignes.front().statut(), u"attente"_s);
    }

    // The editor with a patient and two lines, in each language.
    void captures() {
        brouillon().definirPatient(PatientOrdonnance({.nom = u"Awa Nana"_s,
                                                      .age = 34,
                                                      .ageUnite = u"ans"_s,
                                                      .poidsKg = 61.5,
                                                      .sexe = u"F"_s}));
        brouillon().lignes() = {ligne(u"Doliprane 500 mg"_s), ligne(u"Amoxil"_s, u"2001-01-01"_s)};
        brouillon().definirRenouvellements(1);
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            appliquerLangue(langue);
            // Set before ouvrir, which would otherwise keep the previous window or make a smaller
            // one. The page is then built after the language change.
            _fenetre = std::make_unique<FenetreTest>(new QWidget, QSize(1000, 1500));
            ouvrir();
            capturer(_fenetre->fenetre, u"editeur_editeur_"_s + langue);
        }
        // Put back by hand because initTestCase sets French once and init does not set it again.
        appliquerLangue(u"fr"_s);
    }
};

QTEST_MAIN(TestEditeurOrdonnance)
#include "test_editeur_ordonnance.moc"
