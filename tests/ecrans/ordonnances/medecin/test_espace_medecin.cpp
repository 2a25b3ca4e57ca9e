// The doctor's space driven as a doctor would, against the stand-in service: which view
// an opening shows, the sign-in form, the account view by account status, the paper size,
// the account deletion, the drawer's entry block, and, when SORVANE_CAPTURES names a
// folder, pictures of the sign-in and account views in each language.

#include "aides_ecran.h"
#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/ordonnances/ord_brouillon.h"
#include "donnees/ordonnances/ord_locales.h"
#include "donnees/ordonnances/ord_reglages.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "ecrans/ordonnances/commun/dialogue_textes.h"
#include "ecrans/ordonnances/commun/entree_espace_medecin.h"
#include "ecrans/ordonnances/commun/ord_bouton_principal.h"
#include "ecrans/ordonnances/commun/ord_champ_formulaire.h"
#include "ecrans/ordonnances/medecin/espace_medecin_compte.h"
#include "ecrans/ordonnances/medecin/espace_medecin_connexion.h"
#include "ecrans/ordonnances/medecin/espace_medecin_page.h"
#include "fenetre_test.h"
#include "noyau/travailleur_base.h"
#include "socle_ui/barre_message.h"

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
using espace_medecin::VueCompte;
using espace_medecin::VueConnexion;
using espace_medecin::VueErreur;

namespace {

// Exercises the doctor's space at two levels. Some tests open the whole page through ouvrir(),
// with a session, a service and a journal of what it received; others put a VueCompte alone in a
// window and hand it a doctor made by medecin(), with no sign-in. A network failure is played by
// pointing the client at an address without a service, after whatever needed the service is done.
// Session, draft and address are shared by the whole process, so init() resets them before each
// test.
const QString emailVerifie = u"medecin.verifie@exemple.cm"_s;
const QString mdpVerifie = u"ordonnance-12"_s;
const QString messageReseau = u"Pas de connexion au serveur. Vérifiez votre connexion internet."_s;

// A doctor with a confirmed e-mail who may issue, and no document sent. reglage runs last, so it
// can override any of these values. The id 77 is the one suppressionRetenue() gives to the rows
// that must count.
Medecin medecin(const QString& statut, std::function<void(Medecin::Champs&)> reglage = {}) {
    Medecin::Champs champs;
    champs.id = 77;
    champs.nom = u"Ekwalla"_s;
    champs.prenom = u"Rose"_s;
    champs.specialite = u"Pédiatrie"_s;
    champs.numeroOrdre = u"CM-OM-1"_s;
    champs.statut = statut;
    champs.emailVerifie = true;
    champs.peutEmettre = true;
    if (reglage)
        reglage(champs);
    return Medecin(std::move(champs));
}

// Empty when no bar is shown, so comparing with an empty QString checks that no message appeared.
QString message(const QWidget* contexte) {
    BarreMessage* barre = BarreMessage::courante(contexte);
    return barre != nullptr ? barre->texte() : QString();
}

} // namespace

// Each slot is run on its own between init() and cleanup(), and the slots ending in _data feed the
// rows of the test of the same name. The private helpers above the slots are not run as tests.
class TestEspaceMedecin final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    // Takes _banc in its constructor, so it must stay declared after it.
    ControleOrdonnances _controle{_banc};

    // The requests the service received since the test's own sign-in, as "METHOD target
    // body".
    int _depart = 0;
    QStringList journal() { return _controle.requetes(_depart); }
    static void pointerSur(const QUrl& origine) { ControleOrdonnances::pointerSur(origine); }
    // The sample verified doctor signed in through the client, the way the form does it.
    void connecter() {
        // Signs in through the real client call, so the session holds a token that the service
        // accepts and the profile that goes with it.
        attendre(OrdApi::connexion(emailVerifie, mdpVerifie));
        ControleOrdonnances::finirEcritures();
        // journal() itself skips the first _depart requests, so the mark goes back to zero before
        // it is measured. With an old mark of 2 and 5 requests received, it would otherwise become
        // 3 instead of 5.
        _depart = 0;
        _depart = static_cast<int>(journal().size());
    }
    // Goes through the same entry function as the application and gives null when the navigator's
    // current page is of another kind.
    static EspaceMedecinPage* ouvrir(FenetreTest& f) {
        ouvrirEspaceMedecin(f.navigateur);
        auto* page = qobject_cast<EspaceMedecinPage*>(f.navigateur->pageCourante());
        return page;
    }

private Q_SLOTS:
    void initTestCase() {
        _banc.activerCle();
        _banc.demarrerService();
    }

    void init() {
        appliquerLangue(u"fr"_s);
        _banc.reinitialiser();
        _banc.stockage().vider();
        // An earlier test may have left the client on the address without a service.
        pointerSur(_banc.service().base());
        attendre(OrdSession::instance().effacer());
        attendre(OrdBrouillon::instance().vider());
        _depart = 0;
        // Delays of two seconds, so that a request nobody answers ends well within the ten seconds
        // that the tests wait for a refresh.
        OrdApi::_definirDelaisPourTests(std::chrono::milliseconds(2000));
    }

    void cleanup() { ControleOrdonnances::finirEcritures(); }

    // What an opening shows, by what the session holds and what the service answers.
    void ouverture_data() {
        // jetonGarde says whether the token outlives the opening, requete whether the service
        // received a profile request. Offline rows have requete false because the attempt cannot
        // reach the service. An expired token is dropped, while a network failure keeps it.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("vue");
        QTest::addColumn<bool>("jetonGarde");
        QTest::addColumn<bool>("requete");

        QTest::newRow("sans jeton") << u"sans jeton"_s << u"VueConnexion"_s << false << false;
        QTest::newRow("profil répondu") << u"connecté"_s << u"VueCompte"_s << true << true;
        QTest::newRow("jeton périmé") << u"périmé"_s << u"VueConnexion"_s << false << true;
        QTest::newRow("hors ligne, profil de ce jeton")
            << u"hors ligne"_s << u"VueCompte"_s << true << false;
        QTest::newRow("hors ligne, profil d'un autre jeton")
            << u"hors ligne, autre jeton"_s << u"VueErreur"_s << true << false;
    }
    void ouverture() {
        QFETCH(QString, situation);
        QFETCH(QString, vue);
        QFETCH(bool, jetonGarde);
        QFETCH(bool, requete);

        if (situation != u"sans jeton") {
            // A token the service does not know, with no doctor beside it: the profile request is
            // sent and refused.
            if (situation == u"périmé")
                attendre(OrdSession::instance().ouvrir(u"jeton-perime"_s, nullptr));
            else
                connecter();
            // The sign-in just before left a profile that belongs to its own token. Changing the
            // token makes that profile unusable offline, so the error view must show instead of
            // another session's account.
            if (situation == u"hors ligne, autre jeton")
                attendre(OrdSession::instance().ouvrir(u"autre-jeton"_s, nullptr));
            // A new run: the token is known, the doctor not yet.
            OrdSession::instance().publier(nullptr);
            // Cut after the sign-in, which needs the service.
            if (situation.startsWith(u"hors ligne"))
                pointerSur(BancEssai::adresseSansService());
        }

        FenetreTest f(new QWidget, {900, 700});
        EspaceMedecinPage* page = ouvrir(f);
        QVERIFY(page != nullptr);
        // The spy is in place before the event loop runs again, so the end of the refresh is not
        // missed. Without a token there is no refresh to wait for.
        if (situation != u"sans jeton")
            QVERIFY(QSignalSpy(page, &EspaceMedecinPage::actualise).wait(10000));
        QTRY_VERIFY(page->charge());
        QCOMPARE(page->vueCourante()->objectName(), vue);
        QCOMPARE(OrdSession::instance().jeton().has_value(), jetonGarde);
        const QStringList recues = journal();
        // One profile request for one opening: a second would fail as surely as none.
        QCOMPARE(recues.filter(u"profil.php"_s).size(), requete ? 1 : 0);
        // Without a token the opening must not contact the service at all.
        if (!requete && situation == u"sans jeton")
            QVERIFY(recues.isEmpty());
        if (vue == u"VueErreur") {
            QCOMPARE(textesVisibles(page->vueErreur(), u"messageErreur"_s),
                     QStringList{messageReseau});
            // Back online, "Actualiser" brings the account; "Se déconnecter" the sign-in.
            pointerSur(_banc.service().base());
            QTest::mouseClick(page->vueErreur()->findChild<QPushButton*>(u"deconnecter"_s),
                              Qt::LeftButton);
            // Signing out from the error view leads to the form and drops the token, although the
            // account was never shown.
            QTRY_COMPARE(page->vueCourante()->objectName(), u"VueConnexion"_s);
            QVERIFY(!OrdSession::instance().jeton());
        }
        // Holds for both rows that end on the account: the profile comes from the service in one
        // and from what this PC kept in the other.
        if (vue == u"VueCompte")
            QCOMPARE(page->vueCompte()->medecin()->email(), emailVerifie);
    }

    // Pull-to-refresh without network while an account shows: nothing changes, nothing shows.
    void actualisationHorsLigne() {
        connecter();
        FenetreTest f(new QWidget, {900, 700});
        EspaceMedecinPage* page = ouvrir(f);
        QVERIFY(QSignalSpy(page, &EspaceMedecinPage::actualise).wait(10000));
        QCOMPARE(page->vueCourante(), page->vueCompte());
        // Taken while online, to be compared after the failed refresh: the view must still hold
        // the same doctor.
        const auto avant = page->vueCompte()->medecin();
        pointerSur(BancEssai::adresseSansService());
        // The refresh is awaited directly, so the checks below run when it has ended and need no
        // retry.
        attendre(page->_actualiser());
        QCOMPARE(page->vueCourante(), page->vueCompte());
        QCOMPARE(page->vueCompte()->medecin(), avant);
        // A failed refresh over a shown account stays silent; the network message is kept for an
        // opening with nothing to show.
        QCOMPARE(message(page), QString());
    }

    // The form sends the e-mail trimmed and the password as typed; blank fields stop it.
    void connexion_data() {
        // An empty corps means that the form must stop before sending.
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("mdp");
        QTest::addColumn<QString>("erreurEmail");
        QTest::addColumn<QString>("erreurMdp");
        QTest::addColumn<QString>("corps");

        QTest::newRow("espaces gardés dans le mot de passe")
            << u" a@b.cm "_s << u" pw "_s << QString() << QString()
            << uR"({"email":"a@b.cm","mot_de_passe":" pw ","appareil":"Sorvane windows"})"_s;
        // For the password the required check refuses an empty field alone: three spaces are sent
        // as they are, whereas an e-mail of spaces counts as blank.
        QTest::newRow("mot de passe d'espaces")
            << u"a@b.cm"_s << u"   "_s << QString() << QString()
            << uR"({"email":"a@b.cm","mot_de_passe":"   ","appareil":"Sorvane windows"})"_s;
        QTest::newRow("e-mail blanc")
            << u"   "_s << u"pw"_s << u"Obligatoire"_s << QString() << QString();
        QTest::newRow("rien") << QString() << QString() << u"Obligatoire"_s << u"Obligatoire"_s
                              << QString();
    }
    void connexion() {
        QFETCH(QString, email);
        QFETCH(QString, mdp);
        QFETCH(QString, erreurEmail);
        QFETCH(QString, erreurMdp);
        QFETCH(QString, corps);

        FenetreTest f(new QWidget, {900, 700});
        EspaceMedecinPage* page = ouvrir(f);
        QTRY_VERIFY(page->charge());
        VueConnexion* vue = page->vueConnexion();
        QCOMPARE(page->vueCourante(), vue);
        // Typed key by key into the field, as a user would, so that anything tied to editing runs
        // too.
        QTest::keyClicks(vue->email()->edition(), email);
        QTest::keyClicks(vue->motDePasse()->edition(), mdp);
        QTest::mouseClick(vue->bouton(), Qt::LeftButton);
        // Read straight after the click: the check of the fields is immediate and does not wait
        // for the service.
        QCOMPARE(vue->email()->erreur(), erreurEmail);
        QCOMPARE(vue->motDePasse()->erreur(), erreurMdp);
        // A stopped form leaves the button free and the journal empty.
        if (corps.isEmpty()) {
            QVERIFY(!vue->bouton()->occupe());
            QVERIFY(journal().isEmpty());
            return;
        }
        // The button turns busy with the click, before any answer, and is free again once the
        // refusal has been shown.
        QVERIFY(vue->bouton()->occupe());
        QTRY_COMPARE(message(vue), u"E-mail ou mot de passe incorrect."_s);
        QVERIFY(!vue->bouton()->occupe());
        // Compared as one string, so the order of the keys and the absence of any other request
        // are checked as well.
        QCOMPARE(journal(),
                 QStringList{u"POST /apps/sorvane/API/ordonnances/connexion.php "_s + corps});
        // A refused sign-in keeps the typed password, so that a slip can be corrected without
        // typing it all again.
        QCOMPARE(vue->motDePasse()->edition()->text(), mdp);
    }

    // Enter in the password field signs in; the account then shows by itself.
    void connexionParEntree() {
        FenetreTest f(new QWidget, {900, 700});
        EspaceMedecinPage* page = ouvrir(f);
        QTRY_VERIFY(page->charge());
        VueConnexion* vue = page->vueConnexion();
        QTest::keyClicks(vue->email()->edition(), emailVerifie);
        QTest::keyClicks(vue->motDePasse()->edition(), mdpVerifie);
        // The button is not used here: Return alone must submit the form.
        QTest::keyClick(vue->motDePasse()->edition(), Qt::Key_Return);
        QTRY_COMPARE(page->vueCourante(), page->vueCompte());
        QVERIFY(OrdSession::instance().jeton());

        // Signing out brings the form back without the password.
        QTest::mouseClick(page->vueCompte()->findChild<LigneCompte*>(u"ligneDeconnexion"_s),
                          Qt::LeftButton);
        // Compared by pointer: the page brings back the same form object, which is why the check
        // of its password field below is meaningful.
        QTRY_COMPARE(page->vueCourante(), vue);
        QVERIFY(!OrdSession::instance().jeton());
        QCOMPARE(vue->motDePasse()->edition()->text(), QString());
    }

    // The forgotten-password dialog starts from the typed e-mail; blank sends nothing.
    void motDePasseOublie() {
        FenetreTest f(new QWidget, {900, 700});
        EspaceMedecinPage* page = ouvrir(f);
        QTRY_VERIFY(page->charge());
        VueConnexion* vue = page->vueConnexion();
        // Two spaces in the form, to check that the dialog does not start from a blank that looks
        // filled.
        QTest::keyClicks(vue->email()->edition(), u"  "_s);
        QTest::mouseClick(vue->findChild<QPushButton*>(u"mdpOublie"_s), Qt::LeftButton);
        ord_ui::DialogueTextes* dialogue = nullptr;
        QTRY_VERIFY((dialogue = f.fenetre.findChild<ord_ui::DialogueTextes*>()) != nullptr);
        QCOMPARE(dialogue->findChild<QLabel*>(u"titreDialogue"_s)->text(),
                 u"Mot de passe oublié\u00a0?"_s);
        // The proposed e-mail is trimmed, so the two spaces typed in the form become an empty
        // field.
        QCOMPARE(dialogue->champs().first()->text(), QString());
        QTest::keyClicks(dialogue->champs().first(), u"   "_s);
        QTest::mouseClick(dialogue->findChild<QPushButton*>(u"boutonConfirmer"_s), Qt::LeftButton);
        // A closed dialog may be hidden first and deleted later; either state will do.
        QTRY_VERIFY(f.fenetre.findChild<ord_ui::DialogueTextes*>() == nullptr ||
                    !f.fenetre.findChild<ord_ui::DialogueTextes*>()->isVisible());
        // Lets queued events run, so that a request sent by mistake would show in the journal
        // checked next.
        QCoreApplication::processEvents();
        QVERIFY(journal().isEmpty());
        QCOMPARE(message(vue), QString());
    }

    // The account view of each status: its card, and which cards and steps show.
    void compteParStatut_data() {
        // motif is the reason stored with the status, glyphe the icon's name, and the last two
        // columns say whether the prescriptions card and the steps card are there.
        QTest::addColumn<QString>("statut");
        QTest::addColumn<QString>("motif");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("glyphe");
        QTest::addColumn<bool>("ordonnances");
        QTest::addColumn<bool>("etapes");

        QTest::newRow("vérifié") << u"verifie"_s << QString() << u"Compte vérifié"_s
                                 << u"verified"_s << true << false;
        QTest::newRow("en attente")
            << u"en_attente"_s << QString() << u"Compte en cours de vérification"_s
            << u"hourglass_top"_s << false << true;
        QTest::newRow("refusé avec motif")
            << u"refuse"_s << u"Numéro inconnu"_s << u"Inscription non validée"_s << u"block"_s
            << false << false;
        QTest::newRow("suspendu") << u"suspendu"_s << u"X"_s << u"Compte suspendu"_s << u"block"_s
                                  << false << false;
        // An empty status is shown with the title and icon of an account under review, but without
        // the steps, which the status "en_attente" alone brings among these rows.
        QTest::newRow("vide") << QString() << QString() << u"Compte en cours de vérification"_s
                              << u"hourglass_top"_s << false << false;
    }
    void compteParStatut() {
        QFETCH(QString, statut);
        QFETCH(QString, motif);
        QFETCH(QString, titre);
        QFETCH(QString, glyphe);
        QFETCH(bool, ordonnances);
        QFETCH(bool, etapes);

        auto* vue = new VueCompte;
        FenetreTest f(vue, {900, 700});
        // The view is given its doctor after it is in the window, with no session or request
        // involved.
        vue->definirMedecin(std::make_shared<const Medecin>(
            medecin(statut, [&](Medecin::Champs& c) { c.motifStatut = motif; })));
        QCOMPARE(textesVisibles(vue, u"titreStatut"_s), QStringList{titre});
        QCOMPARE(vue->findChild<QLabel*>(u"iconeStatut"_s)->property("glyphe").toString(), glyphe);
        // The reason has its line whatever the status, as long as it is not empty.
        QCOMPARE(textesVisibles(vue, u"motifStatut"_s),
                 motif.isEmpty() ? QStringList() : QStringList{u"Motif\u00a0: "_s + motif});
        // Refused and suspended accounts share the line with the support address.
        if (statut == u"refuse" || statut == u"suspendu")
            QCOMPARE(textesVisibles(vue, u"texteStatut"_s),
                     QStringList{u"Pour toute question, écrivez-nous\u00a0: "_s +
                                 espace_medecin::adresseSupport()});
        // findChild() finds hidden widgets too, so null here means that the card is absent from
        // the view, not merely invisible.
        QCOMPARE(vue->findChild<QWidget*>(u"CarteOrdonnances"_s) != nullptr, ordonnances);
        QCOMPARE(vue->findChild<QWidget*>(u"carteEtapes"_s) != nullptr, etapes);
        // The surname comes before the first name in the title.
        QCOMPARE(textesVisibles(vue, u"OrdTitreSection"_s), QStringList{u"Dr Ekwalla Rose"_s});
    }

    // A language change re-sets the texts in place: the account view, and the sign-in form
    // with the error under its field.
    void changementDeLangue() {
        FenetreTest f(new QWidget, {900, 700});
        EspaceMedecinPage* page = ouvrir(f);
        QTRY_VERIFY(page->charge());
        VueConnexion* connexion = page->vueConnexion();
        // Pressed with both fields empty, to put an error under the e-mail that must then be
        // translated in place.
        QTest::mouseClick(connexion->bouton(), Qt::LeftButton);
        QCOMPARE(connexion->email()->erreur(), u"Obligatoire"_s);

        auto* vue = new VueCompte;
        // The account view is pushed over the sign-in form, so one language change covers a shown
        // view and a covered one.
        f.navigateur->push(vue);
        vue->definirMedecin(std::make_shared<const Medecin>(medecin(u"suspendu"_s)));
        appliquerLangue(u"de"_s);
        // Delivers the language events still queued for any object, so that the views update now
        // rather than at a later turn of the loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QTRY_COMPARE(textesVisibles(vue, u"titreStatut"_s), QStringList{u"Konto gesperrt"_s});
        QCOMPARE(vue->findChild<LigneCompte*>(u"ligneDeconnexion"_s)->titre(), u"Abmelden"_s);
        // The error was set in French and follows the language while it is displayed:
        // "Obligatoire" becomes "Pflichtfeld" with no new press.
        QCOMPARE(connexion->email()->erreur(), u"Pflichtfeld"_s);
    }

    // Steps of an account under review with a confirmed e-mail and no document.
    void etapes() {
        auto* vue = new VueCompte;
        FenetreTest f(vue, {900, 700});
        vue->definirMedecin(std::make_shared<const Medecin>(medecin(u"en_attente"_s)));
        QStringList icones;
        for (const QLabel* icone : vue->findChildren<QLabel*>(u"iconeEtape"_s))
            icones.append(icone->property("glyphe").toString());
        // Four steps in order: the first two are done, the third, for the documents, is open since
        // none was sent, and the last is pending.
        QCOMPARE(icones, (QStringList{u"check_circle"_s, u"check_circle"_s,
                                      u"radio_button_unchecked"_s, u"pending"_s}));
        QCOMPARE(vue->findChild<QPushButton*>(u"etapeJustificatifs"_s)->text(),
                 u"Ajouter les justificatifs"_s);
        // The e-mail is confirmed in this account, so there is nothing to send again.
        QVERIFY(vue->findChild<QPushButton*>(u"renvoyerEmail"_s) == nullptr);
        QCOMPARE(vue->findChild<LigneCompte*>(u"ligneJustificatifs"_s)->sousTitre(),
                 u"Aucun justificatif envoyé"_s);
    }

    // The rows' subtitles that depend on the account and the draft.
    void lignes_data() {
        // peutEmettre false wins over the draft: the last row has three lines in the draft, yet
        // the subtitle asks for the e-mail to be confirmed.
        QTest::addColumn<bool>("peutEmettre");
        QTest::addColumn<int>("lignesBrouillon");
        QTest::addColumn<QString>("nouvelle");
        QTest::addColumn<QString>("logo");

        QTest::newRow("brouillon de 3")
            << true << 3 << u"Brouillon\u00a0: 3 médicaments"_s << u"Logo de CHU"_s;
        QTest::newRow("brouillon de 1")
            << true << 1 << u"Brouillon\u00a0: 1 médicament"_s << u"Logo de CHU"_s;
        QTest::newRow("sans brouillon")
            << true << 0 << u"Préparer une ordonnance"_s << u"Logo de CHU"_s;
        QTest::newRow("e-mail à confirmer")
            << false << 3 << u"Confirmez d\u2019abord votre adresse e-mail."_s << u"Logo de CHU"_s;
    }
    void lignes() {
        QFETCH(bool, peutEmettre);
        QFETCH(int, lignesBrouillon);
        QFETCH(QString, nouvelle);
        QFETCH(QString, logo);

        OrdBrouillon& brouillon = OrdBrouillon::instance();
        // The draft is shared by the process. It is loaded, filled and saved before the view is
        // built, so that the view finds its final count. The lines are empty ones, as their number
        // alone matters here.
        attendre(brouillon.charger());
        for (int i = 0; i < lignesBrouillon; ++i)
            brouillon.lignes().push_back(LigneOrdonnance(LigneOrdonnance::Champs{}));
        attendre(brouillon.enregistrer());
        auto* vue = new VueCompte;
        FenetreTest f(vue, {900, 700});
        vue->definirMedecin(
            std::make_shared<const Medecin>(medecin(u"verifie"_s, [&](Medecin::Champs& c) {
                // The linked structure has a logo and the name "CHU", from which the logo row
                // makes "Logo de CHU".
                c.peutEmettre = peutEmettre;
                c.structureLieeLogo = true;
                c.structureLieeNom = u"CHU"_s;
            })));
        auto* ligne = vue->findChild<LigneCompte*>(u"ligneNouvelleOrdonnance"_s);
        QCOMPARE(ligne->sousTitre(), nouvelle);
        // A doctor who may not issue sees the row with the reason in it, but cannot press it.
        QCOMPARE(ligne->isEnabled(), peutEmettre);
        QCOMPARE(vue->findChild<LigneCompte*>(u"ligneLogo"_s)->sousTitre(), logo);
        // The profile row joins the speciality and the order number with a middle dot.
        QCOMPARE(vue->findChild<LigneCompte*>(u"ligneProfil"_s)->sousTitre(),
                 u"Pédiatrie · CM-OM-1"_s);
    }

    // A5 to A4 sends the one key; without network the choice stays with the message.
    void formatPapier_data() {
        QTest::addColumn<bool>("reseau");
        QTest::newRow("accepté") << true;
        QTest::newRow("sans réseau") << false;
    }
    void formatPapier() {
        QFETCH(bool, reseau);
        connecter();
        FenetreTest f(new QWidget, {900, 700});
        EspaceMedecinPage* page = ouvrir(f);
        QVERIFY(QSignalSpy(page, &EspaceMedecinPage::actualise).wait(10000));
        VueCompte* vue = page->vueCompte();
        // The sample account starts on A5, without which the press on A4 would change nothing.
        QVERIFY(vue->findChild<QPushButton*>(u"segmentA5"_s)->isChecked());
        // Cut once the page has loaded, so that the failure concerns the saving of the choice
        // alone.
        if (!reseau)
            pointerSur(BancEssai::adresseSansService());
        // Position in the journal before the press, so that mid(avant) holds what the press sent
        // and not the profile request of the opening.
        const int avant = journal().size();
        QTest::mouseClick(vue->findChild<QPushButton*>(u"segmentA4"_s), Qt::LeftButton);
        // The choice moves only with the service's answer.
        QVERIFY(vue->findChild<QPushButton*>(u"segmentA5"_s)->isChecked());
        if (reseau) {
            // The buttons are looked up again at each try, since the view may rebuild them when
            // the new profile arrives; a pointer kept from before could be dead by then.
            QTRY_VERIFY(vue->findChild<QPushButton*>(u"segmentA4"_s) != nullptr &&
                        vue->findChild<QPushButton*>(u"segmentA4"_s)->isChecked());
            // The saved choice must also reach the session's doctor, not just the segment on
            // screen.
            QCOMPARE(OrdSession::instance().medecin().valeur()->formatPapier(), u"A4"_s);
            QCOMPARE(
                journal().mid(avant),
                QStringList{
                    uR"(POST /apps/sorvane/API/ordonnances/profil.php {"format_papier":"A4"})"_s});
        } else {
            // On failure the message is awaited first, then the choice is checked to be still on
            // A5.
            QTRY_COMPARE(message(vue), messageReseau);
            QVERIFY(vue->findChild<QPushButton*>(u"segmentA5"_s)->isChecked());
        }
    }

    // The doctor's offline prescriptions, waiting and refused alike, hold the deletion back;
    // another doctor's do not.
    void suppressionRetenue_data() {
        // An empty attendu means that nothing holds the deletion back and that its dialog opens.
        QTest::addColumn<QStringList>("statuts");
        QTest::addColumn<QString>("attendu");
        const QString une =
            u"1 ordonnance hors ligne attend encore d\u2019être envoyée. Envoyez-la avant de "
            u"supprimer le compte."_s;
        QTest::newRow("une en attente") << QStringList{u"attente"_s} << une;
        QTest::newRow("refusée seulement") << QStringList{u"erreur"_s} << une;
        // Two waiting and one refused give a message about 3, in the plural: refused rows count
        // like waiting ones.
        QTest::newRow("deux en attente, une refusée")
            << QStringList{u"attente"_s, u"erreur"_s, u"attente"_s}
            << u"3 ordonnances hors ligne attendent encore d\u2019être envoyées. Envoyez-les "
               u"avant de supprimer le compte."_s;
        QTest::newRow("d'un autre médecin") << QStringList{u"autre"_s} << QString();
    }
    void suppressionRetenue() {
        QFETCH(QStringList, statuts);
        QFETCH(QString, attendu);
        int numero = 0;
        for (const QString& statut : statuts) {
            OrdLocale::Champs ligne;
            // A number per row keeps the ids distinct: Ordonnance1, Ordonnance2 and so on.
            ligne.id = u"Ordonnance%1"_s.arg(++numero);
            // "autre" is a mark of this table, not a status of a row: it gives the prescription to
            // doctor 78 with the status "erreur". The other values go to doctor 77, the one that
            // medecin() builds, with the status as written.
            ligne.medecinId = statut == u"autre" ? 78 : 77;
            ligne.statut = statut == u"autre" ? u"erreur"_s : statut;
            attendre(OrdLocales::ajouter(OrdLocale(std::move(ligne))));
        }
        auto* vue = new VueCompte;
        FenetreTest f(vue, {900, 700});
        vue->definirMedecin(std::make_shared<const Medecin>(medecin(u"verifie"_s)));
        QTest::mouseClick(vue->findChild<QPushButton*>(u"supprimerCompte"_s), Qt::LeftButton);
        // When prescriptions hold the deletion back, the message replaces the dialog: the password
        // is not even asked for.
        if (!attendu.isEmpty()) {
            QTRY_COMPARE(message(vue), attendu);
            QVERIFY(f.fenetre.findChild<ord_ui::DialogueTextes*>() == nullptr);
        } else {
            QTRY_VERIFY(f.fenetre.findChild<ord_ui::DialogueTextes*>() != nullptr);
        }
    }

    // A confirmed deletion signs out, with its message in the window's bar.
    void suppression() {
        connecter();
        FenetreTest f(new QWidget, {900, 700});
        EspaceMedecinPage* page = ouvrir(f);
        QVERIFY(QSignalSpy(page, &EspaceMedecinPage::actualise).wait(10000));
        QTest::mouseClick(page->vueCompte()->findChild<QPushButton*>(u"supprimerCompte"_s),
                          Qt::LeftButton);
        ord_ui::DialogueTextes* dialogue = nullptr;
        QTRY_VERIFY((dialogue = f.fenetre.findChild<ord_ui::DialogueTextes*>()) != nullptr);
        QCOMPARE(dialogue->findChild<QPushButton*>(u"boutonConfirmer"_s)->text(),
                 u"Supprimer définitivement"_s);
        // The deletion is confirmed with the account's own password, typed into the dialog's first
        // field.
        QTest::keyClicks(dialogue->champs().first(), mdpVerifie);
        QTest::mouseClick(dialogue->findChild<QPushButton*>(u"boutonConfirmer"_s), Qt::LeftButton);
        QTRY_COMPARE(page->vueCourante(), page->vueConnexion());
        // Read from the page, as the account view that started the deletion is no longer the
        // current one.
        QTRY_COMPARE(message(page), u"Le compte a été supprimé."_s);
        QVERIFY(!OrdSession::instance().jeton());
    }

    // The entry block opens the doctor's space on the navigator below the drawer.
    void entree() {
        // The entry depends on the visibility settings, so they are switched on before the block
        // is built.
        OrdReglages::appliquerVisibilite(true, true);
        FenetreTest f(new QWidget, {900, 700});
        auto* bloc = new EntreeEspaceMedecin(false);
        f.navigateur->push(bloc);
        QTest::mouseClick(bloc->findChild<QPushButton*>(u"entreeEspaceMedecin"_s), Qt::LeftButton);
        // The press must leave the doctor's page on top of the same navigator that holds the
        // block.
        QTRY_VERIFY(qobject_cast<EspaceMedecinPage*>(f.navigateur->pageCourante()) != nullptr);
        // These settings are shared by the process, so they are switched off again for the tests
        // that follow.
        OrdReglages::appliquerVisibilite(false, false);
    }

    // Pictures of the sign-in and account views in each language.
    void captures() {
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        // Skipped in an ordinary run: the pictures are made for a person to look at, and nothing
        // here compares them.
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        QDir().mkpath(dossier);
        // Two pictures for each of the three languages, six files in all, such as
        // medecin_connexion_fr.png and medecin_compte_fr.png.
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            appliquerLangue(langue);
            {
                // From the second language on, the account picture of the previous one has left a
                // doctor signed in, and the form would not show.
                attendre(OrdSession::instance().effacer());
                FenetreTest f(new QWidget, {1000, 800});
                EspaceMedecinPage* page = ouvrir(f);
                QTRY_VERIFY(page->charge());
                // The window must be on screen before it is grabbed, so that the picture shows the
                // final layout.
                QVERIFY(QTest::qWaitForWindowExposed(&f.fenetre));
                QVERIFY(
                    f.fenetre.grab().save(dossier + u"/medecin_connexion_"_s + langue + u".png"_s));
            }
            {
                // The first window is already closed by the end of its block, so the page opened
                // below starts afresh from this sign-in.
                connecter();
                FenetreTest f(new QWidget, {1000, 1000});
                EspaceMedecinPage* page = ouvrir(f);
                QVERIFY(QSignalSpy(page, &EspaceMedecinPage::actualise).wait(10000));
                QVERIFY(QTest::qWaitForWindowExposed(&f.fenetre));
                QVERIFY(
                    f.fenetre.grab().save(dossier + u"/medecin_compte_"_s + langue + u".png"_s));
            }
        }
    }
};

// Creates the QApplication and runs the private slots in the order in which they are declared.
QTEST_MAIN(TestEspaceMedecin)
#include "test_espace_medecin.moc"
