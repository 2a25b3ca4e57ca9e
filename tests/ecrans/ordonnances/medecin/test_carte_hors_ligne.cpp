// The registered-PC card of the doctor's account, on the stand-in: the set-up dialog and
// its refusal, the card of a PC registered for another doctor, the waiting count, the list
// of the account's PCs and their revocation, this PC's kept while its prescriptions wait.

#include "aides_ecran.h"
#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/commun/constantes.h"
#include "donnees/ordonnances/hors_ligne/ord_synchro.h"
#include "donnees/ordonnances/hors_ligne/poste_hors_ligne.h"
#include "donnees/ordonnances/medecin.h"
#include "donnees/ordonnances/ord_erreur.h"
#include "donnees/ordonnances/ord_locales.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "ecrans/ordonnances/commun/dialogue_textes.h"
#include "ecrans/ordonnances/medecin/carte_hors_ligne.h"
#include "fenetre_test.h"
#include "socle_ui/barre_message.h"
#include "travailleur_retenu.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// Drives the card in a real window against a local service, then checks three places: the visible
// widgets, the service's journal of requests and what this PC keeps locally. init() clears bench,
// storage, PC identity and session before each test; connecter() then signs a doctor in and moves
// the journal mark, so that requetes() shows what came after the sign-in. Tests that need an
// upload to fail or succeed replace it through OrdSynchro's test hook, which cleanup() takes away
// again. Card actions finish asynchronously, hence the QTRY checks after each click.
class TestCarteHorsLigne final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    // Journal length at the last connecter(). init() does not put it back to zero, so requetes()
    // has a meaning only after a connecter() in the same test.
    std::size_t _debutJournal = 0;

    // Built from _banc, so it must stay declared after it: members are initialised in declaration
    // order.
    ControleOrdonnances _controle{_banc};

    Json demander(const QByteArray& methode, const QString& chemin, const Json& corps = nullptr) {
        return _controle.demander(methode, chemin, corps);
    }

    // The mark is taken after the sign-in, so the sign-in's own requests are left out of
    // requetes().
    Medecin connecter(int id) {
        const Medecin medecin = _controle.connecterMedecin(id);
        _debutJournal = _controle.journal().size();
        return medecin;
    }

    Json requetes() { return _controle.journalDepuis(_debutJournal); }

    // Gives the text of the first visible subtitle, since hidden labels of the same name may be in
    // the tree.
    static QString sousTitre(const QWidget* racine) {
        for (const QLabel* etiquette : racine->findChildren<QLabel*>(u"sousTitreCarte"_s)) {
            if (etiquette->isVisible())
                return etiquette->text();
        }
        // With no visible subtitle the empty text makes a startsWith() check fail, so a QTRY
        // around it simply tries again.
        return {};
    }

    // The set-up dialog answered with nom.
    static void configurer(FenetreTest& f, const QString& nom, QString* initial = nullptr) {
        QPushButton* bouton = nullptr;
        for (QPushButton* candidat : f.fenetre.findChildren<QPushButton*>(u"configurer"_s)) {
            if (candidat->isVisible())
                bouton = candidat;
        }
        // A failed QVERIFY returns from this helper alone; the calling test goes on, already
        // marked as failed.
        QVERIFY(bouton != nullptr);
        QTest::mouseClick(bouton, Qt::LeftButton);
        // A dialog closed before is deleted later: the one shown is the new one.
        auto visible = [&f]() -> ord_ui::DialogueTextes* {
            for (auto* candidat : f.fenetre.findChildren<ord_ui::DialogueTextes*>()) {
                if (candidat->isVisible())
                    return candidat;
            }
            return nullptr;
        };
        ord_ui::DialogueTextes* dialogue = nullptr;
        // The macro evaluates its expression again at each try, so the assignment inside it leaves
        // dialogue on the one finally found.
        QTRY_VERIFY((dialogue = visible()) != nullptr);
        // Read before the field is overwritten, as this is the name the dialog proposed by itself.
        if (initial != nullptr)
            *initial = dialogue->champs().first()->text();
        dialogue->champs().first()->setText(nom);
        QTest::mouseClick(dialogue->findChild<QPushButton*>(u"boutonConfirmer"_s), Qt::LeftButton);
        // Waits for the dialog to close, not for the registration to end: callers wait for the
        // card's new text or message themselves.
        QTRY_VERIFY(visible() == nullptr);
    }

    // A waiting row of doctor 12 issued on PC posteId.
    static void stocker(const QString& id, std::int64_t posteId) {
        attendre(OrdLocales::ajouter(
            OrdLocale({.id = id,
                       .medecinId = 12,
                       .resume = u"SV1\ni=%1\na=%2\nm=Mballa"_s.arg(id).arg(posteId),
                       .signature = u"sig"_s,
                       .contenu = u"{}"_s,
                       .pin = u"0042"_s,
                       .cleClient = u"cle-"_s + id,
                       .ordonnance = Json{{"id", id.toStdString()}}})));
    }

    // The rows of the list of PCs: "title | subtitle | revoke button shown".
    static QStringList postes(const QWidget* racine) {
        QStringList lignes;
        // A list not yet open gives no rows rather than a failure, which lets QTRY_COMPARE call
        // this while the dialog is still opening.
        const QWidget* liste = visible<QWidget>(racine, u"listePostes"_s);
        if (liste == nullptr)
            return lignes;
        for (const QWidget* ligne : liste->findChildren<QWidget*>(u"poste"_s)) {
            if (!ligne->isVisible())
                continue;
            // The subtitle is cut at its first " : ", so "Dernière connexion au serveur : ..." is
            // compared without the part that depends on when the test runs. The last part tells
            // whether the row has a revoke button at all, shown or not.
            lignes << ligne->findChild<QLabel*>(u"titrePoste"_s)->text() + u" | "_s +
                          ligne->findChild<QLabel*>(u"sousTitrePoste"_s)
                              ->text()
                              .section(u" : "_s, 0, 0) +
                          (ligne->findChild<QPushButton*>(u"revoquer"_s) ? u" | Révoquer"_s
                                                                         : QString());
        }
        return lignes;
    }

    // Revokes the PC of that title in the open list, confirming.
    static void revoquer(const QWidget* racine, const QString& titre) {
        const QWidget* liste = visible<QWidget>(racine, u"listePostes"_s);
        QVERIFY(liste != nullptr);
        QPushButton* bouton = nullptr;
        for (const QWidget* ligne : liste->findChildren<QWidget*>(u"poste"_s)) {
            // The whole title must match: this PC is "Cabinet A (ce poste)" while it is
            // registered, and plain "Cabinet A" would not find it.
            if (ligne->isVisible() && ligne->findChild<QLabel*>(u"titrePoste"_s)->text() == titre)
                bouton = ligne->findChild<QPushButton*>(u"revoquer"_s);
        }
        QVERIFY(bouton != nullptr);
        QTest::mouseClick(bouton, Qt::LeftButton);
        QPushButton* oui = nullptr;
        QTRY_VERIFY((oui = visible<QPushButton>(racine, u"boutonConfirmer"_s)) != nullptr);
        QTest::mouseClick(oui, Qt::LeftButton);
        // Returns once the confirmation is gone; the revocation itself may still be running, so
        // callers wait for its result.
        QTRY_VERIFY(visible<QPushButton>(racine, u"boutonConfirmer"_s) == nullptr);
    }

    // The layout makes the card a child of the host, which is returned without a parent for the
    // window to take. The stretch below keeps the card at its own height instead of filling the
    // window.
    static QWidget* page(QWidget* carte) {
        auto* hote = new QWidget;
        auto* colonne = new QVBoxLayout(hote);
        colonne->addWidget(carte);
        colonne->addStretch(1);
        return hote;
    }

private Q_SLOTS:
    // Done once for the whole class; init() then resets the service's data between tests without
    // starting it again.
    void initTestCase() {
        _banc.activerCle();
        _banc.demarrerService();
    }

    void init() {
        _banc.reinitialiser();
        _banc.stockage().vider();
        PosteHorsLigne::_reinitialiserPourTests();
        // The variable must be set before constantes::recharger(), which is there to take the new
        // address into account.
        qputenv("SORVANE_SERVICE_LOCAL", _banc.service().base().toString().toUtf8());
        constantes::recharger();
        demander("POST", u"/_controle/ordonnances/reinitialiser"_s, Json::object());
        attendre(OrdSession::instance().effacer());
        // The expected texts are in French, and dateHeure() leaves another language behind it.
        appliquerLangue(u"fr"_s);
    }

    // A missing date and an invalid QDateTime must both give the dash. The same instant is padded
    // with the day first in French, has the month first in English and is unpadded with dots in
    // German, while the time stays 09:05 in all three.
    void dateHeure_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<std::optional<QDateTime>>("instant");
        QTest::addColumn<QString>("texte");
        // Built in local time, so the expected text does not depend on the machine's time zone.
        const QDateTime local(QDate(2026, 3, 7), QTime(9, 5));
        QTest::newRow("absente") << u"fr"_s << std::optional<QDateTime>() << u"–"_s;
        QTest::newRow("invalide") << u"fr"_s << std::optional<QDateTime>(QDateTime()) << u"–"_s;
        QTest::newRow("fr") << u"fr"_s << std::optional<QDateTime>(local) << u"07/03/2026 09:05"_s;
        QTest::newRow("en") << u"en"_s << std::optional<QDateTime>(local) << u"3/7/2026 09:05"_s;
        QTest::newRow("de") << u"de"_s << std::optional<QDateTime>(local) << u"7.3.2026 09:05"_s;
    }
    void dateHeure() {
        QFETCH(QString, langue);
        QFETCH(std::optional<QDateTime>, instant);
        QFETCH(QString, texte);
        // The language is applied before S::courant() is read, as the date format follows the
        // current texts.
        appliquerLangue(langue);
        QCOMPARE(espace_medecin_page::_dateHeure(S::courant(), instant), texte);
    }

    void configurationDuPoste() {
        const Medecin medecin = connecter(12);
        FenetreTest f(page(carteHorsLigne(medecin)), {700, 700});
        QVERIFY(sousTitre(&f.fenetre).startsWith(u"Configurez ce poste pour émettre"_s));

        // A blank name registers nothing.
        configurer(f, u"   "_s);
        // One turn of the event loop, so that a request queued by mistake would have a chance to
        // leave before the count.
        QTest::qWait(0);
        QCOMPARE(requetes().size(), 0u);

        QString initial;
        configurer(f, u"  Cabinet A  "_s, &initial);
        // The field starts with the machine's host name. The typed name replaces it, and its outer
        // spaces are gone by the time the card and the request show "Cabinet A".
        QCOMPARE(initial, QSysInfo::machineHostName());
        QTRY_VERIFY_WITH_TIMEOUT(sousTitre(&f.fenetre).startsWith(u"Ce poste : Cabinet A\n"_s),
                                 attenteStockage);
        // The dash is what an absent date gives, so this checks that a real date of connection is
        // shown.
        QVERIFY(!sousTitre(&f.fenetre).endsWith(u"–"_s));
        Json envoi = Json::array();
        // Filtered by target, since the card may send other requests around the registration.
        for (const Json& requete : requetes()) {
            if (requete["cible"] == "/apps/sorvane/API/ordonnances/appareils.php")
                envoi.push_back(requete);
        }
        QCOMPARE(envoi.size(), 1u);
        const Json corps = Json::parse(envoi[0]["corps"].get<std::string>());
        QCOMPARE(corps["action"].get<std::string>(), "enregistrer");
        QCOMPARE(corps["nom"].get<std::string>(), "Cabinet A");
        QCOMPARE(corps["cle_publique"].get<std::string>().size(), 44u);
        // Exactly the three fields checked above: one more in the body would fail here.
        QCOMPARE(corps.size(), 3u);

        // The same PC seen from another doctor's account: not set up for that one.
        const Medecin autre = connecter(13);
        // A second window, because the first card was built for doctor 12. The PC is still
        // registered at this point, but for that other doctor.
        FenetreTest g(page(carteHorsLigne(autre)), {700, 700});
        QVERIFY(sousTitre(&g.fenetre).startsWith(u"Configurez ce poste pour émettre"_s));
    }

    void cleanup() { OrdSynchro::_definirEnvoiPourTests(); }

    // The waiting count as the last upload left it: its text, and the send button only when
    // something waits; two quick presses make one run.
    void enAttente_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("texte");
        QTest::newRow("0") << 0 << u"Aucune ordonnance en attente d'envoi"_s;
        QTest::newRow("1") << 1 << u"1 ordonnance en attente d'envoi"_s;
        QTest::newRow("5") << 5 << u"5 ordonnances en attente d'envoi"_s;
    }
    void enAttente() {
        QFETCH(int, n);
        QFETCH(QString, texte);
        const Medecin medecin = connecter(12);
        // The card is built on a PC already registered, and the waiting rows need the id this
        // returns.
        const PosteInfo poste = attendre(PosteHorsLigne::enregistrer(medecin, u"Cabinet A"_s));
        for (int i = 0; i < n; ++i)
            stocker(u"R%1"_s.arg(i), poste.id());
        int envois = 0;
        // The co_return after the throw is what makes the lambda a coroutine: the error then
        // reaches whoever awaits the task, as a network failure would, instead of leaving the call
        // itself.
        OrdSynchro::_definirEnvoiPourTests([&envois](std::int64_t, Json) -> QCoro::Task<Json> {
            ++envois;
            throw OrdErreur(u"reseau"_s);
            co_return Json();
        });
        // A failing run before the card exists leaves the n rows waiting and the count up to date.
        // The counter then goes back to zero so that it counts the presses alone.
        attendre(OrdSynchro::lancer());
        envois = 0;
        FenetreTest f(page(carteHorsLigne(medecin)), {700, 700});
        QTRY_COMPARE(visible<QLabel>(&f.fenetre, u"texteAttente"_s)->text(), texte);
        QPushButton* envoyer = f.fenetre.findChild<QPushButton*>(u"envoyerMaintenant"_s);
        // With n = 0 the button exists but is hidden, and there is nothing left to press.
        QCOMPARE(envoyer->isVisible(), n != 0);
        if (n == 0)
            return;
        {
            // The run is held on the base while the second press comes, so that it is still
            // going however quickly the machine answers.
            TravailleurRetenu porte;
            QTest::mouseClick(envoyer, Qt::LeftButton);
            QTest::mouseClick(envoyer, Qt::LeftButton);
        }
        QTRY_VERIFY(envoyer->isEnabled());
        // The rows of one run go out in one call, so even with n = 5 a single run counts 1; a
        // second run would make it 2.
        QCOMPARE(envois, 1);
    }

    // Revoking another PC only updates the list; revoking this one waits for its rows to go
    // out, then forgets this PC and turns the card back, the list staying open.
    void listeEtRevocations() {
        const Medecin medecin = connecter(12);
        // The order matters: the second registration makes this PC "Cabinet A", which leaves
        // "Cabinet B" in the account as another PC.
        attendre(PosteHorsLigne::enregistrer(medecin, u"Cabinet B"_s));
        const PosteInfo ici = attendre(PosteHorsLigne::enregistrer(medecin, u"Cabinet A"_s));
        stocker(u"R1"_s, ici.id());
        // While uploads fail, R1 stays waiting and must hold back the revocation of this PC.
        OrdSynchro::_definirEnvoiPourTests([](std::int64_t, Json) -> QCoro::Task<Json> {
            throw OrdErreur(u"reseau"_s);
            co_return Json();
        });

        FenetreTest f(page(carteHorsLigne(medecin)), {800, 800});
        QTest::mouseClick(visible<QWidget>(&f.fenetre, u"lignePostes"_s), Qt::LeftButton);
        QTRY_COMPARE(
            postes(&f.fenetre),
            (QStringList{u"Cabinet B | Dernière connexion au serveur | Révoquer"_s,
                         u"Cabinet A (ce poste) | Dernière connexion au serveur | Révoquer"_s}));

        revoquer(&f.fenetre, u"Cabinet B"_s);
        QTRY_COMPARE(
            postes(&f.fenetre),
            (QStringList{u"Cabinet B | Révoqué"_s,
                         u"Cabinet A (ce poste) | Dernière connexion au serveur | Révoquer"_s}));

        // A row of this PC still waits: nothing revoked, rows and identity kept.
        revoquer(&f.fenetre, u"Cabinet A (ce poste)"_s);
        QTRY_COMPARE(messageAffiche(&f.fenetre),
                     u"Des ordonnances hors ligne de ce poste attendent l'envoi. Envoyez-les "
                     u"avant de révoquer ce poste."_s);
        // The refusal must leave both sides intact: this PC's identity and its waiting row.
        QVERIFY(PosteHorsLigne::poste().valeur().has_value());
        QCOMPARE(attendre(OrdLocales::duMedecin(12)).size(), std::size_t(1));
        QVERIFY(postes(&f.fenetre).last().endsWith(u"| Révoquer"_s));

        // Sent: the revocation goes through.
        OrdSynchro::_definirEnvoiPourTests([](std::int64_t, Json articles) -> QCoro::Task<Json> {
            // Answers "ok" for each article under its own id. From "SV1", "i=R1", "a=7", section 1
            // is "i=R1" and mid(2) leaves "R1".
            Json resultats = Json::array();
            for (const Json& article : articles) {
                const QString resume = QString::fromStdString(article["resume"]);
                resultats.push_back(Json{{"id", resume.section(u'\n', 1, 1).mid(2).toStdString()},
                                         {"statut", "ok"}});
            }
            co_return resultats;
        });
        revoquer(&f.fenetre, u"Cabinet A (ce poste)"_s);
        // Once revoked, this PC loses its "(ce poste)" mark and is listed like the others. That
        // the rows are still readable also shows that the list stayed open.
        QTRY_COMPARE_WITH_TIMEOUT(postes(&f.fenetre),
                                  (QStringList{u"Cabinet B | Révoqué"_s, u"Cabinet A | Révoqué"_s}),
                                  attenteStockage);
        QTRY_VERIFY(!PosteHorsLigne::poste().valeur().has_value());
        // Forgetting the PC includes its stored key, not just the identity held in memory.
        QVERIFY(!_banc.stockage().contient(QString::fromUtf16(PosteHorsLigne::entreeCle)));
        QTRY_VERIFY(visible<QPushButton>(&f.fenetre, u"configurer"_s) != nullptr);
    }

    // In a narrow window the list is narrower than its 460 pixels: the texts wrap and
    // every row keeps its "Révoquer" inside the dialog's card.
    void listeEnFenetreEtroite() {
        const Medecin medecin = connecter(12);
        attendre(PosteHorsLigne::enregistrer(
            medecin, u"Cabinet de consultation du docteur Ekambi, salle 2"_s));
        attendre(PosteHorsLigne::enregistrer(medecin, u"Cabinet A"_s));
        FenetreTest f(page(carteHorsLigne(medecin)), {500, 800});
        QTest::mouseClick(visible<QWidget>(&f.fenetre, u"lignePostes"_s), Qt::LeftButton);
        // Two rows, one with a name long enough to need wrapping and one short, so both layouts
        // are checked.
        QTRY_COMPARE(postes(&f.fenetre).size(), 2);
        const QWidget* liste = visible<QWidget>(&f.fenetre, u"listePostes"_s);
        const QWidget* carte = liste->parentWidget();
        // Climbs from the list to the dialog's card, the frame that the buttons must not leave.
        while (carte != nullptr && carte->objectName() != u"carteDialogue")
            carte = carte->parentWidget();
        QVERIFY(carte != nullptr);
        QVERIFY(carte->width() <= 500);
        // The button's rectangle is moved into the card's coordinates and must lie wholly inside;
        // a button cut at the edge fails.
        const auto dansLaCarte = [carte](const QWidget* bouton) {
            return carte->rect().contains(QRect(bouton->mapTo(carte, QPoint()), bouton->size()));
        };
        const QList<QPushButton*> boutons = liste->findChildren<QPushButton*>(u"revoquer"_s);
        // Without this count the loop below would pass on an empty list.
        QCOMPARE(boutons.size(), 2);
        for (const QPushButton* bouton : boutons)
            QTRY_VERIFY(dansLaCarte(bouton));
    }

    void tropDePostes() {
        const Medecin medecin = connecter(12);
        // With a limit of 0 the very first registration is already too many. The reset comes after
        // a sign-in, so the doctor signs in again before the card is built.
        demander("POST", u"/_controle/ordonnances/reinitialiser"_s, Json{{"limite_appareils", 0}});
        const Medecin encore = connecter(12);
        FenetreTest f(page(carteHorsLigne(encore)), {700, 700});
        configurer(f, u"Cabinet B"_s);
        QTRY_COMPARE_WITH_TIMEOUT(
            messageAffiche(&f.fenetre),
            u"Nombre maximal de postes atteint. Révoquez d'abord un ancien poste."_s,
            attenteStockage);
        // A refusal by the service must leave nothing registered on this PC, and the card still
        // offers the set-up.
        QVERIFY(!PosteHorsLigne::poste().valeur().has_value());
        QVERIFY(sousTitre(&f.fenetre).startsWith(u"Configurez ce poste pour émettre"_s));
        Q_UNUSED(medecin);
    }
};

// Creates the QApplication that widgets need. The .moc include after it is required because a
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestCarteHorsLigne)
#include "test_carte_hors_ligne.moc"
