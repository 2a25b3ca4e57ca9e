// The pharmacy's space driven as a pharmacy would, against the stand-in service: which view
// an opening shows, the sign-in form, the account view by account status, the password
// change, the account deletion, the profile page, the drawer's entry, and, when
// SORVANE_CAPTURES names a folder, pictures of the sign-in and account views in each
// language.

#include "aides_ecran.h"
#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/ordonnances/ord_reglages.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "donnees/ordonnances/service/pharma_api.h"
#include "donnees/ordonnances/service/pharma_session.h"
#include "ecrans/ordonnances/commun/dialogue_textes.h"
#include "ecrans/ordonnances/commun/entree_espace_medecin.h"
#include "ecrans/ordonnances/commun/ord_bouton_principal.h"
#include "ecrans/ordonnances/commun/ord_champ_formulaire.h"
#include "ecrans/ordonnances/medecin/espace_medecin_compte.h"
#include "ecrans/ordonnances/medecin/espace_medecin_connexion.h"
#include "ecrans/ordonnances/pharmacie/espace_pharmacie_page.h"
#include "ecrans/ordonnances/pharmacie/espace_pharmacie_vues.h"
#include "fenetre_test.h"
#include "noyau/travailleur_base.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/tirer_pour_actualiser.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using espace_medecin::LigneCompte;
using espace_pharmacie::VueCompte;
using espace_pharmacie::VueConnexion;

namespace {

const QString emailVerifiee = u"pharmacie@exemple.cm"_s;
const QString mdpVerifiee = u"ordonnance-40"_s;
const QString messageReseau = u"Pas de connexion au serveur. Vérifiez votre connexion internet."_s;

// Builds an account straight from its fields, for the tests that give a view its account without
// asking the service. The defaults describe a pharmacy with a confirmed e-mail that may dispense;
// reglage runs after them and can therefore override any of them, the status included.
ComptePharmacie compte(const QString& statut,
                       std::function<void(ComptePharmacie::Champs&)> reglage = {}) {
    ComptePharmacie::Champs champs;
    champs.email = u"officine@exemple.cm"_s;
    champs.nom = u"Pharmacie du Lac"_s;
    champs.responsable = u"Awa Ndiaye"_s;
    champs.ville = u"Douala"_s;
    champs.statut = statut;
    champs.emailVerifie = true;
    champs.peutDelivrer = true;
    // Calling an empty std::function throws std::bad_function_call, and the default argument is an
    // empty one.
    if (reglage)
        reglage(champs);
    return ComptePharmacie(std::move(champs));
}

// Waits for the text dialog, fills its fields in order and confirms it.
void confirmerDialogue(QWidget& fenetre, const QStringList& textes) {
    // The assignment sits inside the retried condition, so each attempt searches again and the
    // pointer is set as soon as the dialog exists.
    ord_ui::DialogueTextes* dialogue = nullptr;
    QTRY_VERIFY((dialogue = fenetre.findChild<ord_ui::DialogueTextes*>()) != nullptr);
    // Texts go to the fields by position, so the dialog needs at least as many fields as there are
    // texts. Each field is cleared first because a dialog can open prefilled, as the
    // forgotten-password one does with the e-mail. An empty text types nothing and so leaves its
    // field blank, which the password tests rely on.
    for (int i = 0; i < textes.size(); ++i) {
        dialogue->champs().at(i)->clear();
        QTest::keyClicks(dialogue->champs().at(i), textes.at(i));
    }
    QTest::mouseClick(dialogue->findChild<QPushButton*>(u"boutonConfirmer"_s), Qt::LeftButton);
}

} // namespace

// Each test sets the session up, opens the space or a single view in a FenetreTest, acts through
// mouse and keys, then checks what shows and what the service received. The service is started
// once and the sessions are singletons shared by the tests, so init puts the common state back
// before each row. Tests that count requests move the starting point with marquerDepart after
// their setup, so that journal holds just what the tested action sent.
class TestEspacePharmacie final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    // Members are built in declaration order, so _banc has to stay declared above _controle, which
    // receives it.
    ControleOrdonnances _controle{_banc};

    // The requests the service received since _depart, as "METHOD target body".
    int _depart = 0;
    // Asks _controle again at each call, so a retrying check such as QTRY_COMPARE on its size sees
    // requests that arrive meanwhile.
    QStringList journal() { return _controle.requetes(_depart); }
    void marquerDepart() {
        // journal() itself starts at _depart, so the count has to be taken from zero. With 5
        // requests in all and an old start of 3, counting without this reset would give 2 instead
        // of 5, and old requests would come back into the journal.
        _depart = 0;
        _depart = static_cast<int>(journal().size());
    }
    // Signs a pharmacy in and then moves the journal's start, so whatever the setup sent is not
    // counted. Account 40 is the verified one, whose name is locked in the profile; 41 is still
    // under review and its name can be changed.
    void connecter(int id = 40) {
        _controle.connecterPharmacie(id);
        marquerDepart();
    }
    // Returns null when the page in front after the opening is another one. The cast is done at
    // once, with no wait, so the opening has to put its page in front before it returns.
    static EspacePharmaciePage* ouvrir(FenetreTest& f) {
        ouvrirEspacePharmacie(f.navigateur);
        return qobject_cast<EspacePharmaciePage*>(f.navigateur->pageCourante());
    }
    // The space opened with the signed-in pharmacy's account showing.
    static EspacePharmaciePage* ouvrirCompte(FenetreTest& f) {
        // Needs a signed-in pharmacy. The spy is created right after the opening, with no event
        // loop turn in between, so an answer delivered by the loop cannot slip past it. No signal
        // within 10 seconds, or another view than the account's, gives null, which callers check
        // with QVERIFY.
        EspacePharmaciePage* page = ouvrir(f);
        if (page != nullptr && QSignalSpy(page, &EspacePharmaciePage::actualise).wait(10000) &&
            page->vueCourante() == page->vueCompte())
            return page;
        return nullptr;
    }

private Q_SLOTS:
    // Runs once, before the first test; the same service then answers all of them.
    void initTestCase() {
        _banc.activerCle();
        _banc.demarrerService();
    }

    void init() {
        // The expected texts are in French, while changementDeLangue and captures both leave the
        // application in German. Qt Test calls init before each data row, so each row starts in
        // French.
        appliquerLangue(u"fr"_s);
        _controle.nouveauCas();
        _depart = 0;
        // Two seconds stays well under the 10 seconds the signal spies wait.
        OrdApi::_definirDelaisPourTests(std::chrono::milliseconds(2000));
    }

    // Qt Test calls this after each row, a failed one included, so it comes before the next row's
    // init.
    void cleanup() { ControleOrdonnances::finirEcritures(); }

    // What an opening shows, by what the session holds and what the service answers.
    void ouverture_data() {
        // The last column counts what reached the service. Offline it is 0 although the page does
        // try, because the request goes to an address where nothing listens. A stale token costs
        // 1: the profile request is refused, and that refusal brings the sign-in form.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("vue");
        QTest::addColumn<int>("requetes");

        QTest::newRow("sans jeton") << u"sans jeton"_s << u"VueConnexion"_s << 0;
        QTest::newRow("profil répondu") << u"connectée"_s << u"VueCompte"_s << 1;
        QTest::newRow("jeton périmé") << u"périmé"_s << u"VueConnexion"_s << 1;
        QTest::newRow("sans réseau") << u"hors ligne"_s << u"VueErreur"_s << 0;
    }
    void ouverture() {
        QFETCH(QString, situation);
        QFETCH(QString, vue);
        QFETCH(int, requetes);

        if (situation == u"périmé")
            attendre(PharmaSession::instance().ouvrir(u"jeton-perime"_s, nullptr));
        else if (situation != u"sans jeton")
            connecter();
        // A new run: the token is known, the account not yet.
        PharmaSession::instance().publier(nullptr);
        // Done after connecter, so the session is set up first and the dead address concerns just
        // the opening that follows.
        if (situation == u"hors ligne")
            ControleOrdonnances::pointerSur(BancEssai::adresseSansService());

        FenetreTest f(new QWidget, {900, 700});
        EspacePharmaciePage* page = ouvrir(f);
        QVERIFY(page != nullptr);
        // Without a token the opening sends no request, so there is no refresh to wait for; the
        // other three situations each end with the signal, whether the answer is an account, a
        // refusal or a network failure.
        if (situation != u"sans jeton")
            QVERIFY(QSignalSpy(page, &EspacePharmaciePage::actualise).wait(10000));
        QTRY_VERIFY(page->charge());
        QCOMPARE(page->vueCourante()->objectName(), vue);
        QCOMPARE(journal().size(), requetes);
        if (requetes > 0)
            QVERIFY(journal().first().startsWith(
                u"GET /apps/sorvane/API/ordonnances/pharmacie_profil.php"_s));
        if (situation == u"hors ligne") {
            // Comparing whole lists also checks the number of labels: exactly one visible error
            // message, with this text.
            QCOMPARE(textesVisibles(page->vueErreur(), u"messageErreur"_s),
                     QStringList{messageReseau});
            // Still without network, "Actualiser" keeps the error; back online it brings
            // the account.
            auto* actualiser = page->vueErreur()->findChild<QPushButton*>(u"actualiser"_s);
            QTest::mouseClick(actualiser, Qt::LeftButton);
            // Waiting for the end of the refresh matters here: the error view was already showing,
            // so checking the view alone would pass before the second attempt had failed.
            QVERIFY(QSignalSpy(page, &EspacePharmaciePage::actualise).wait(10000));
            QCOMPARE(page->vueCourante(), page->vueErreur());
            ControleOrdonnances::pointerSur(_banc.service().base());
            QTest::mouseClick(actualiser, Qt::LeftButton);
            // The same button now reaches the service again. The view changes when the answer
            // comes back through the event loop, hence the retrying comparison.
            QTRY_COMPARE(page->vueCourante(), page->vueCompte());
            QCOMPARE(page->vueCompte()->compte()->email(), emailVerifiee);
        }
    }

    // F5 refreshes the account; without network the account stays and nothing shows.
    void actualisation() {
        connecter();
        FenetreTest f(new QWidget, {900, 700});
        EspacePharmaciePage* page = ouvrirCompte(f);
        QVERIFY(page != nullptr);
        // Kept to compare identity, not content. The service may well answer with the same values,
        // so a different object is what proves that the refresh published a new account.
        const auto avant = page->vueCompte()->compte();
        marquerDepart();
        // The key is sent once the page's refresh widget belongs to the page in front, and with
        // the test window made active, since Qt's window shortcuts fire in the active window and a
        // test run does not necessarily give it the focus.
        QTRY_VERIFY(Navigateur::estCourante(page->tirer()));
        QApplication::setActiveWindow(&f.fenetre);
        QTest::keyClick(&f.fenetre, Qt::Key_F5);
        QVERIFY(QSignalSpy(page, &EspacePharmaciePage::actualise).wait(10000));
        QCOMPARE(journal().size(), 1);
        QVERIFY(page->vueCompte()->compte() != avant);

        ControleOrdonnances::pointerSur(BancEssai::adresseSansService());
        // This time the same object has to remain after the failed refresh, which shows that the
        // account was neither replaced nor cleared. An empty messageAffiche shows that the failure
        // stayed silent.
        const auto publie = page->vueCompte()->compte();
        QTest::keyClick(&f.fenetre, Qt::Key_F5);
        QVERIFY(QSignalSpy(page, &EspacePharmaciePage::actualise).wait(10000));
        QCOMPARE(page->vueCourante(), page->vueCompte());
        QCOMPARE(page->vueCompte()->compte(), publie);
        QCOMPARE(messageAffiche(page), QString());
    }

    // Enter in the password field signs in with the e-mail trimmed; the account then shows
    // by itself, and signing out brings the form back without the password.
    void connexion() {
        FenetreTest f(new QWidget, {900, 700});
        EspacePharmaciePage* page = ouvrir(f);
        QTRY_VERIFY(page->charge());
        VueConnexion* vue = page->vueConnexion();
        QCOMPARE(page->vueCourante(), vue);
        // A click on the empty form marks both fields at once, not just the first, and sends
        // nothing.
        QTest::mouseClick(vue->bouton(), Qt::LeftButton);
        QCOMPARE(vue->email()->erreur(), u"Obligatoire"_s);
        QCOMPARE(vue->motDePasse()->erreur(), u"Obligatoire"_s);
        QVERIFY(journal().isEmpty());

        // The spaces typed around the address are absent from the body expected below, which is
        // how the trimming is checked.
        QTest::keyClicks(vue->email()->edition(), u" "_s + emailVerifiee + u" "_s);
        QTest::keyClicks(vue->motDePasse()->edition(), mdpVerifiee);
        QTest::keyClick(vue->motDePasse()->edition(), Qt::Key_Return);
        QTRY_COMPARE(page->vueCourante(), page->vueCompte());
        QVERIFY(PharmaSession::instance().jeton());
        // The two sessions are separate: a pharmacy signing in must not give the doctor's session
        // a token.
        QVERIFY(!OrdSession::instance().jeton());
        // The whole text is compared, so the order of the keys and the absence of spaces count
        // too. Just the first request is looked at, which leaves the page free to send others once
        // signed in.
        QCOMPARE(journal().first(),
                 u"POST /apps/sorvane/API/ordonnances/pharmacie_connexion.php "
                 uR"({"email":"pharmacie@exemple.cm","mot_de_passe":"ordonnance-40",)"
                 uR"("appareil":"Sorvane windows"})"_s);

        QTest::mouseClick(page->vueCompte()->findChild<LigneCompte*>(u"ligneDeconnexion"_s),
                          Qt::LeftButton);
        // Compared with the pointer taken at the start: signing out returns to the same form
        // object, so the password typed earlier would still be in it if it were not cleared.
        QTRY_COMPARE(page->vueCourante(), vue);
        QVERIFY(!PharmaSession::instance().jeton());
        QCOMPARE(vue->motDePasse()->edition()->text(), QString());
    }

    // The forgotten password names the pharmacy's role; registrations closed hide the
    // create-account button.
    void motDePasseOublieEtInscriptions() {
        // Applied before the opening, so the form is built with registrations already closed.
        OrdReglages::_appliquer(Json{{"inscriptions_ouvertes", false}});
        FenetreTest f(new QWidget, {900, 700});
        EspacePharmaciePage* page = ouvrir(f);
        QTRY_VERIFY(page->charge());
        VueConnexion* vue = page->vueConnexion();
        // isVisibleTo tells whether the button would show if the view did, so the result depends
        // on the button's own state and not on the window being on screen yet.
        QVERIFY(!vue->findChild<QPushButton*>(u"creerCompte"_s)->isVisibleTo(vue));
        // The settings are shared by the whole program; without this the closed registrations
        // would carry on into what follows.
        OrdReglages::_reinitialiserPourTests();

        QTest::keyClicks(vue->email()->edition(), u" a@b.cm "_s);
        QTest::mouseClick(vue->findChild<QPushButton*>(u"mdpOublie"_s), Qt::LeftButton);
        ord_ui::DialogueTextes* dialogue = nullptr;
        QTRY_VERIFY((dialogue = f.fenetre.findChild<ord_ui::DialogueTextes*>()) != nullptr);
        QCOMPARE(dialogue->champs().first()->text(), u"a@b.cm"_s);
        QTest::mouseClick(dialogue->findChild<QPushButton*>(u"boutonConfirmer"_s), Qt::LeftButton);
        QTRY_COMPARE(messageAffiche(vue),
                     u"Si un compte existe pour cette adresse, un e-mail vient "
                     u"d'être envoyé. Pensez à regarder dans les courriers "
                     u"indésirables."_s);
        QCOMPARE(journal(), QStringList{u"POST /apps/sorvane/API/ordonnances/mdp_oublie.php "
                                        uR"({"email":"a@b.cm","role":"pharmacie"})"_s});
    }

    // The account view of each status: its card, and which cards and steps show.
    void compteParStatut_data() {
        // The two flags are independent: a refused or suspended account shows neither card. A
        // status the view has no case for, here "archive", takes the title and icon of an account
        // under review but not its steps card.
        QTest::addColumn<QString>("statut");
        QTest::addColumn<QString>("motif");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("glyphe");
        QTest::addColumn<bool>("delivrer");
        QTest::addColumn<bool>("etapes");

        QTest::newRow("vérifiée") << u"verifie"_s << QString() << u"Compte vérifié"_s
                                  << u"verified"_s << true << false;
        QTest::newRow("en attente, motif")
            << u"en_attente"_s << u"Photo floue"_s << u"Compte en cours de vérification"_s
            << u"hourglass_top"_s << false << true;
        QTest::newRow("refusée") << u"refuse"_s << u"Numéro inconnu"_s
                                 << u"Inscription non validée"_s << u"block"_s << false << false;
        QTest::newRow("suspendue")
            << u"suspendu"_s << QString() << u"Compte suspendu"_s << u"block"_s << false << false;
        QTest::newRow("autre") << u"archive"_s << QString() << u"Compte en cours de vérification"_s
                               << u"hourglass_top"_s << false << false;
    }
    void compteParStatut() {
        QFETCH(QString, statut);
        QFETCH(QString, motif);
        QFETCH(QString, titre);
        QFETCH(QString, glyphe);
        QFETCH(bool, delivrer);
        QFETCH(bool, etapes);

        // The view is tested alone: the account is handed to it directly, so neither a session nor
        // a request is involved.
        auto* vue = new VueCompte;
        FenetreTest f(vue, {900, 700});
        vue->definirCompte(std::make_shared<const ComptePharmacie>(
            compte(statut, [&](ComptePharmacie::Champs& c) { c.motifStatut = motif; })));
        QCOMPARE(textesVisibles(vue, u"titreStatut"_s), QStringList{titre});
        QCOMPARE(vue->findChild<QLabel*>(u"iconeStatut"_s)->property("glyphe").toString(), glyphe);
        // With an empty reason the label must not show at all, rather than show "Motif : " with
        // nothing after it.
        QCOMPARE(textesVisibles(vue, u"motifStatut"_s),
                 motif.isEmpty() ? QStringList() : QStringList{u"Motif : "_s + motif});
        // The text for an account under review is the default, as it serves both "en_attente" and
        // the unknown status; the branches below replace it for the other three.
        QString texte = u"Notre équipe vérifie votre inscription auprès de l\u2019Ordre des "
                        u"pharmaciens. Vous recevrez un e-mail dès que vous pourrez délivrer des "
                        u"ordonnances."_s;
        if (statut == u"verifie")
            texte = u"Votre pharmacie est vérifiée\u00a0: vous pouvez délivrer les ordonnances "
                    u"électroniques."_s;
        else if (statut == u"refuse" || statut == u"suspendu")
            texte =
                u"Pour toute question, écrivez-nous\u00a0: "_s + espace_medecin::adresseSupport();
        QCOMPARE(textesVisibles(vue, u"texteStatut"_s), QStringList{texte});
        // These look for the card's existence, not its visibility, so a card that is merely hidden
        // counts as present and fails the rows that expect none.
        QCOMPARE(vue->findChild<QWidget*>(u"carteDelivrer"_s) != nullptr, delivrer);
        QCOMPARE(vue->findChild<QWidget*>(u"carteEtapes"_s) != nullptr, etapes);
        QCOMPARE(textesVisibles(vue, u"OrdTitreSection"_s), QStringList{u"Pharmacie du Lac"_s});
    }

    // The rows and steps that depend on the account's fields.
    void lignes_data() {
        // peutDelivrer also sets the e-mail's confirmation, so both change together in these rows.
        // The profile subtitle joins the person in charge and the city with " · " and drops the
        // separator when one is missing: "Awa Ndiaye · Douala", then "Douala", then nothing. The
        // documents cover none, singular and plural.
        QTest::addColumn<bool>("peutDelivrer");
        QTest::addColumn<int>("documents");
        QTest::addColumn<QString>("responsable");
        QTest::addColumn<QString>("ville");
        QTest::addColumn<QString>("sousTitreProfil");
        QTest::addColumn<QString>("sousTitreJustificatifs");

        QTest::newRow("sans justificatif, e-mail à confirmer")
            << false << 0 << u"Awa Ndiaye"_s << u"Douala"_s << u"Awa Ndiaye · Douala"_s
            << u"Aucun justificatif envoyé"_s;
        QTest::newRow("un justificatif, ville seule")
            << true << 1 << QString() << u"Douala"_s << u"Douala"_s << u"1 justificatif envoyé"_s;
        QTest::newRow("trois, ni responsable ni ville")
            << true << 3 << QString() << QString() << QString() << u"3 justificatifs envoyés"_s;
    }
    void lignes() {
        QFETCH(bool, peutDelivrer);
        QFETCH(int, documents);
        QFETCH(QString, responsable);
        QFETCH(QString, ville);
        QFETCH(QString, sousTitreProfil);
        QFETCH(QString, sousTitreJustificatifs);

        auto reglage = [&](ComptePharmacie::Champs& c) {
            c.peutDelivrer = peutDelivrer;
            c.emailVerifie = peutDelivrer;
            // Copies of one document are enough, since the number of them is what the texts and
            // steps below are checked against.
            c.documents.assign(static_cast<std::size_t>(documents),
                               OrdDocument(1, u"carte"_s, std::nullopt));
            c.responsable = responsable;
            c.ville = ville;
            // With no name the section title falls back to "Officine", checked below.
            c.nom.clear();
        };
        auto* vue = new VueCompte;
        FenetreTest f(vue, {900, 700});
        vue->definirCompte(std::make_shared<const ComptePharmacie>(compte(u"verifie"_s, reglage)));
        auto* delivrer = vue->findChild<LigneCompte*>(u"ligneDelivrer"_s);
        QCOMPARE(delivrer->isEnabled(), peutDelivrer);
        QCOMPARE(delivrer->sousTitre(),
                 peutDelivrer ? u"Scannez le QR code de l\u2019ordonnance, saisissez le PIN, puis "
                                u"choisissez les médicaments délivrés."_s
                              : u"Confirmez d\u2019abord votre adresse e-mail."_s);
        QCOMPARE(vue->findChild<LigneCompte*>(u"ligneProfil"_s)->sousTitre(), sousTitreProfil);
        QCOMPARE(vue->findChild<LigneCompte*>(u"ligneJustificatifs"_s)->sousTitre(),
                 sousTitreJustificatifs);
        QCOMPARE(textesVisibles(vue, u"OrdTitreSection"_s), QStringList{u"Officine"_s});

        // The same account under review: the steps follow the e-mail and the documents.
        vue->definirCompte(
            std::make_shared<const ComptePharmacie>(compte(u"en_attente"_s, reglage)));
        // The view already held the verified account's cards. findChild also finds hidden children
        // and those still waiting for deleteLater, so the old card has to be out of the view as
        // soon as definirCompte returns.
        QVERIFY(vue->findChild<QWidget*>(u"carteDelivrer"_s) == nullptr);
        QStringList icones;
        // findChildren follows the order of the children, so the comparison below checks the order
        // of the steps as well as their icons.
        for (const QLabel* icone : vue->findChildren<QLabel*>(u"iconeEtape"_s))
            icones.append(icone->property("glyphe").toString());
        const QString courriel = peutDelivrer ? u"check_circle"_s : u"radio_button_unchecked"_s;
        const QString pieces = documents > 0 ? u"check_circle"_s : u"radio_button_unchecked"_s;
        // The first step is done and the last pending whatever the fields; the two in the middle
        // follow the e-mail and the documents. The first row gives done, open, open, pending, and
        // the other two give done, done, done, pending.
        QCOMPARE(icones, (QStringList{u"check_circle"_s, courriel, pieces, u"pending"_s}));
        QCOMPARE(vue->findChild<QPushButton*>(u"renvoyerEmail"_s) != nullptr, !peutDelivrer);
        QCOMPARE(vue->findChild<QPushButton*>(u"etapeJustificatifs"_s)->text(),
                 documents > 0 ? u"Voir les justificatifs"_s : u"Ajouter les justificatifs"_s);
        // Each of the two middle steps explains itself while it is still open: 1 + 1 = 2 for the
        // first row, 0 for the others.
        QCOMPARE(textesVisibles(vue, u"explicationEtape"_s).size(),
                 (peutDelivrer ? 0 : 1) + (documents > 0 ? 0 : 1));
    }

    // Each row and step button opens its page on the space's navigator.
    void pagesOuvertes_data() {
        // Each row pairs a button with a status whose view contains it: the dispensing row belongs
        // to a verified account, the documents step to one under review. With another status the
        // search would find no button to click. The page is given by its class name.
        QTest::addColumn<QString>("statut");
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<QString>("page");
        QTest::newRow("délivrer") << u"verifie"_s << u"ligneDelivrer"_s
                                  << u"VerifierOrdonnancePage"_s;
        QTest::newRow("mes délivrances")
            << u"verifie"_s << u"ligneMesDelivrances"_s << u"MesDelivrancesPage"_s;
        QTest::newRow("profil") << u"verifie"_s << u"ligneProfil"_s << u"ProfilPharmaciePage"_s;
        QTest::newRow("justificatifs")
            << u"verifie"_s << u"ligneJustificatifs"_s << u"JustificatifsPage"_s;
        QTest::newRow("étape des justificatifs")
            << u"en_attente"_s << u"etapeJustificatifs"_s << u"JustificatifsPage"_s;
    }
    void pagesOuvertes() {
        QFETCH(QString, statut);
        QFETCH(QString, bouton);
        QFETCH(QString, page);
        auto* vue = new VueCompte;
        FenetreTest f(new QWidget, {900, 700});
        // Pushed on the navigator rather than set as the window's content, so the page opened by
        // the click lands on the navigator that is read below.
        f.navigateur->push(vue);
        vue->definirCompte(std::make_shared<const ComptePharmacie>(compte(statut)));
        // Looked up as QAbstractButton because the rows name both account lines and plain push
        // buttons.
        QTest::mouseClick(vue->findChild<QAbstractButton*>(bouton), Qt::LeftButton);
        // className() includes the namespace when there is one, so renaming one of these page
        // classes or moving it into a namespace changes the text expected here.
        QTRY_COMPARE(QString::fromLatin1(f.navigateur->pageCourante()->metaObject()->className()),
                     page);
    }

    // A new password under 8 characters is refused here; an empty current one is sent.
    void changementDeMotDePasse_data() {
        // The two new passwords stand on either side of the limit: 7 characters are stopped before
        // any request, 8 go through. In the second row the message comes after the request, as the
        // service's refusal of the empty current password.
        QTest::addColumn<QString>("actuel");
        QTest::addColumn<QString>("nouveau");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<bool>("envoye");
        QTest::newRow("7 caractères")
            << u"ordonnance-40"_s << u"1234567"_s << u"8 caractères au moins"_s << false;
        QTest::newRow("actuel vide")
            << QString() << u"12345678"_s << u"Vérifiez les informations saisies."_s << true;
    }
    void changementDeMotDePasse() {
        QFETCH(QString, actuel);
        QFETCH(QString, nouveau);
        QFETCH(QString, attendu);
        QFETCH(bool, envoye);
        connecter();
        FenetreTest f(new QWidget, {900, 700});
        EspacePharmaciePage* page = ouvrirCompte(f);
        QVERIFY(page != nullptr);
        // Opening the account view has already asked for the profile; that request must not count
        // in the sizes checked below.
        marquerDepart();
        QTest::mouseClick(page->vueCompte()->findChild<LigneCompte*>(u"ligneMotDePasse"_s),
                          Qt::LeftButton);
        confirmerDialogue(f.fenetre, {actuel, nouveau});
        if (envoye) {
            QTRY_COMPARE(journal().size(), 1);
            QCOMPARE(journal().first(),
                     u"POST /apps/sorvane/API/ordonnances/pharmacie_profil.php "
                     uR"({"action":"changer_mdp","mot_de_passe":"","nouveau_mot_de_passe":)"
                     uR"("12345678"})"_s);
            QTRY_COMPARE(messageAffiche(page), attendu);
        } else {
            // Here the message comes first. Events are then processed once, so that a request
            // wrongly queued would get its chance to leave before the journal is found empty.
            QTRY_COMPARE(messageAffiche(page), attendu);
            QCoreApplication::processEvents();
            QVERIFY(journal().isEmpty());
        }
    }

    // A confirmed deletion signs the pharmacy out, with its message in the window's bar; the
    // doctor's session stays. An empty password does nothing.
    void suppression() {
        // Both sessions are open from the start, so the end of the test can tell that deleting the
        // pharmacy's account clears one and spares the other.
        _controle.connecterMedecin(12);
        connecter();
        FenetreTest f(new QWidget, {900, 700});
        EspacePharmaciePage* page = ouvrirCompte(f);
        QVERIFY(page != nullptr);
        marquerDepart();
        auto* supprimer = page->vueCompte()->findChild<QPushButton*>(u"supprimerCompte"_s);
        QTest::mouseClick(supprimer, Qt::LeftButton);
        confirmerDialogue(f.fenetre, {QString()});
        // The dialog may be destroyed or just hidden once confirmed; either way it counts as
        // closed. The second attempt must not find this first dialog still open.
        QTRY_VERIFY(f.fenetre.findChild<ord_ui::DialogueTextes*>() == nullptr ||
                    !f.fenetre.findChild<ord_ui::DialogueTextes*>()->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(journal().isEmpty());
        QCOMPARE(page->vueCourante(), page->vueCompte());

        QTest::mouseClick(supprimer, Qt::LeftButton);
        confirmerDialogue(f.fenetre, {mdpVerifiee});
        QTRY_COMPARE(page->vueCourante(), page->vueConnexion());
        QTRY_COMPARE(messageAffiche(page), u"Le compte a été supprimé."_s);
        // The pharmacy's token is gone, while the doctor's session keeps its token and its loaded
        // account.
        QVERIFY(!PharmaSession::instance().jeton());
        QVERIFY(OrdSession::instance().jeton());
        QVERIFY(OrdSession::instance().medecin().valeur() != nullptr);
        // One request in all: this also confirms that the attempt with the empty password sent
        // nothing.
        QCOMPARE(journal(), QStringList{u"POST /apps/sorvane/API/ordonnances/pharmacie_profil.php "
                                        uR"({"action":"supprimer_compte","mot_de_passe":)"
                                        uR"("ordonnance-40"})"_s});
    }

    // The profile sends only what changed, trimmed, and never a locked field; nothing
    // changed closes the page at once.
    void profil_data() {
        // An empty name or city leaves that field untouched, and an empty body means that no
        // request is expected. In the second row the name is set on account 40, where it is
        // locked, so the body holds the city alone, without its spaces; account 41 may change its
        // name, so there it is sent.
        QTest::addColumn<int>("pharmacie");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("ville");
        QTest::addColumn<QString>("corps");

        QTest::newRow("sans changement") << 40 << QString() << QString() << QString();
        QTest::newRow("ville rognée, nom verrouillé")
            << 40 << u"Autre nom"_s << u"  Kribi  "_s << uR"({"ville":"Kribi"})"_s;
        QTest::newRow("nom libre en attente")
            << 41 << u" Officine Neuve "_s << QString() << uR"({"nom":"Officine Neuve"})"_s;
    }
    void profil() {
        QFETCH(int, pharmacie);
        QFETCH(QString, nom);
        QFETCH(QString, ville);
        QFETCH(QString, corps);
        connecter(pharmacie);
        FenetreTest f(new QWidget, {900, 800});
        auto* page = new ProfilPharmaciePage;
        f.navigateur->push(page);
        // The page may be deleted when it closes. The QPointer then becomes null, and the wait
        // below accepts that as closed, as well as another page being in front.
        QPointer<ProfilPharmaciePage> garde(page);
        // Read from the session's account rather than written in the rows, so the read-only field
        // and the lock note are both checked against what the account itself says.
        const bool verrou = !PharmaSession::instance().pharmacie().valeur()->identiteModifiable();
        QCOMPARE(page->champ(u"nom"_s)->edition()->isReadOnly(), verrou);
        QCOMPARE(page->findChild<QLabel*>(u"noteVerrou"_s) != nullptr, verrou);
        QCOMPARE(textesVisibles(page, u"emailProfil"_s).first(),
                 u"E-mail\u00a0: "_s + PharmaSession::instance().pharmacie().valeur()->email());
        // A locked field takes no typing; set it in code as a stray edit would.
        if (!nom.isEmpty())
            page->champ(u"nom"_s)->edition()->setText(nom);
        if (!ville.isEmpty())
            page->champ(u"ville"_s)->edition()->setText(ville);
        QTest::mouseClick(page->findChild<OrdBoutonPrincipal*>(u"enregistrer"_s), Qt::LeftButton);

        QTRY_VERIFY(garde.isNull() || f.navigateur->pageCourante() != page);
        if (corps.isEmpty()) {
            QVERIFY(journal().isEmpty());
            return;
        }
        QCOMPARE(
            journal(),
            QStringList{u"POST /apps/sorvane/API/ordonnances/pharmacie_profil.php "_s + corps});
        // Searched from the navigator because the profile page, closed by now, can no longer carry
        // the message.
        QTRY_COMPARE(messageAffiche(f.navigateur), u"Enregistré"_s);
    }

    // A required field left blank stops the save under that field.
    void profilObligatoire() {
        connecter(41);
        FenetreTest f(new QWidget, {900, 800});
        auto* page = new ProfilPharmaciePage;
        f.navigateur->push(page);
        // Spaces alone count as blank. The error has to appear under this field and not under its
        // neighbour, with the page still open and nothing sent.
        page->champ(u"responsable"_s)->edition()->setText(u"   "_s);
        QTest::mouseClick(page->findChild<OrdBoutonPrincipal*>(u"enregistrer"_s), Qt::LeftButton);
        QCOMPARE(page->champ(u"responsable"_s)->erreur(), u"Obligatoire"_s);
        QCOMPARE(page->champ(u"adresse"_s)->erreur(), QString());
        QCOMPARE(f.navigateur->pageCourante(), page);
        QVERIFY(journal().isEmpty());
    }

    // A language change re-sets the pharmacy's own texts in place.
    void changementDeLangue() {
        FenetreTest f(new QWidget, {900, 700});
        EspacePharmaciePage* page = ouvrir(f);
        QTRY_VERIFY(page->charge());
        // Pushed over the space, so the sign-in form is on a covered page when the language
        // changes and has to be translated all the same.
        auto* vue = new VueCompte;
        f.navigateur->push(vue);
        vue->definirCompte(std::make_shared<const ComptePharmacie>(compte(u"verifie"_s)));
        appliquerLangue(u"de"_s);
        // Delivers the language events already posted, to all receivers, without waiting for the
        // event loop; the first comparison below can then be made directly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(page->vueConnexion()->findChild<QPushButton*>(u"creerCompte"_s)->text(),
                 u"Apothekenkonto erstellen"_s);
        QTRY_COMPARE(vue->findChild<LigneCompte*>(u"ligneDelivrer"_s)->titre(),
                     u"Rezept einlösen"_s);
        QCOMPARE(textesVisibles(vue, u"texteStatut"_s),
                 QStringList{u"Ihre Apotheke ist geprüft: Sie können elektronische Rezepte "
                             u"einlösen."_s});
    }

    // The entry block opens the pharmacy's space on the navigator below the drawer.
    void entree() {
        // The settings are shared, so the visibility turned on for the entry is turned off again
        // at the end of the test.
        OrdReglages::appliquerVisibilite(true, true);
        FenetreTest f(new QWidget, {900, 700});
        auto* bloc = new EntreeEspaceMedecin(false);
        f.navigateur->push(bloc);
        QTest::mouseClick(bloc->findChild<QPushButton*>(u"entreeEspacePharmacie"_s),
                          Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<EspacePharmaciePage*>(f.navigateur->pageCourante()) != nullptr);
        OrdReglages::appliquerVisibilite(false, false);
    }

    // Pictures of the sign-in and account views in each language.
    void captures() {
        // An unset variable reads as an empty string, so an ordinary run skips this test.
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        QDir().mkpath(dossier);
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            appliquerLangue(langue);
            {
                // From the second language on, account 41 is still signed in from the previous
                // turn, and the opening would show its account instead of the form. The inner
                // block closes this window before the account windows open.
                attendre(PharmaSession::instance().effacer());
                FenetreTest f(new QWidget, {1000, 800});
                EspacePharmaciePage* page = ouvrir(f);
                QTRY_VERIFY(page->charge());
                // The picture is taken once the window is exposed, so that it has been laid out
                // and shown before grab renders it.
                QVERIFY(QTest::qWaitForWindowExposed(&f.fenetre));
                QVERIFY(f.fenetre.grab().save(dossier + u"/pharmacie_connexion_"_s + langue +
                                              u".png"_s));
            }
            // Account 40 gives the verified view and 41 the one with the steps, hence the two file
            // names, such as pharmacie_etapes_de.png. With the sign-in form that makes 3 pictures
            // a language, 9 in all.
            for (const int id : {40, 41}) {
                connecter(id);
                FenetreTest f(new QWidget, {1000, 1000});
                EspacePharmaciePage* page = ouvrirCompte(f);
                QVERIFY(page != nullptr);
                QVERIFY(QTest::qWaitForWindowExposed(&f.fenetre));
                QVERIFY(f.fenetre.grab().save(
                    dossier + (id == 40 ? u"/pharmacie_compte_"_s : u"/pharmacie_etapes_"_s) +
                    langue + u".png"_s));
            }
        }
    }
};

// Supplies main(), with the application object the widgets need. The class is declared in this
// .cpp with Q_OBJECT, so its generated moc code has to be included after it for the link to
// succeed.
QTEST_MAIN(TestEspacePharmacie)
#include "test_espace_pharmacie.moc"
