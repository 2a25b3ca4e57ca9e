// The doctor's profile page against the stand-in service: only what changed is sent,
// trimmed; required fields stop the save; a locked identity cannot be edited.

#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "ecrans/ordonnances/commun/ord_bouton_principal.h"
#include "ecrans/ordonnances/commun/ord_champ_formulaire.h"
#include "ecrans/ordonnances/medecin/profil_medecin_page.h"
#include "fenetre_test.h"
#include "noyau/travailleur_base.h"
#include "socle_ui/barre_message.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

using Valeurs = QMap<QString, QString>;

QString message(const QWidget* contexte) {
    BarreMessage* barre = BarreMessage::courante(contexte);
    return barre != nullptr ? barre->texte() : QString();
}

} // namespace

// Each test opens the page above a blank one and judges a save by three traces: the requests in
// the service's journal, the error under a field, and the navigator's depth, which is 2 while the
// page is open and 1 once it has closed.
class TestProfilMedecin final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    ControleOrdonnances _controle{_banc};
    int _depart = 0;

    // Fetches the whole journal from the service at each call and turns each entry into "method
    // target body", then drops the first _depart lines. With 7 entries and _depart at 5, the last
    // 2 come back.
    QStringList journal() {
        QUrl adresse = _banc.service().base();
        adresse.setPath(u"/_controle/ordonnances/journal"_s);
        const Json entrees = Json::parse(
            _banc.service().envoyer("GET", adresse).corps.toStdString(), nullptr, false);
        QStringList lignes;
        for (const Json& entree : entrees)
            lignes.append(QString::fromStdString(entree.value("methode", "") + " " +
                                                 entree.value("cible", "") + " " +
                                                 entree.value("corps", "")));
        return lignes.mid(_depart);
    }

    // The sample verified doctor, signed in; identity as the service has it.
    void connecter() {
        attendre(OrdApi::connexion(u"medecin.verifie@exemple.cm"_s, u"ordonnance-12"_s));
        // The profile copy of the sign-in is written without waiting: let it end.
        for (int tour = 0; tour < 20; ++tour) {
            // Pending continuations may hand work to the database worker, and finished work may
            // post back to the event loop, so the two are drained in turn. Twenty rounds is a
            // fixed bound, not a test that nothing is left.
            QCoreApplication::processEvents();
            socle::TravailleurBase::instance().attendre();
        }
        // journal() cuts by _depart, so the mark goes back to 0 before counting. With an old mark
        // of 3 and 8 entries, the size would read 5 and three old requests would pass for new
        // ones.
        _depart = 0;
        _depart = static_cast<int>(journal().size());
    }

    // The profile page above a first page, as the account view opens it.
    static ProfilMedecinPage* ouvrir(FenetreTest& f) {
        // The returned pointer holds only while the page is open. The result of push is dropped
        // because these tests follow the closing through the navigator's depth.
        auto* page = new ProfilMedecinPage;
        (void)f.navigateur->push(page);
        return page;
    }

private Q_SLOTS:
    void initTestCase() {
        _banc.activerCle();
        _banc.demarrerService();
    }

    // Runs before each data row as well as each test, so a row never starts with the doctor, the
    // stored data or the journal mark of the row before. The session's erasure is awaited for that
    // reason.
    void init() {
        appliquerLangue(u"fr"_s);
        _banc.reinitialiser();
        _banc.stockage().vider();
        ControleOrdonnances::pointerSur(_banc.service().base());
        attendre(OrdSession::instance().effacer());
        _depart = 0;
    }

    // What a save sends, by what was typed over the doctor's values.
    void enregistrer_data() {
        QTest::addColumn<Valeurs>("saisie");
        QTest::addColumn<QString>("corps");
        QTest::addColumn<QString>("erreurVille");

        QTest::newRow("rien de changé") << Valeurs{} << QString() << QString();
        // No request is expected because the trimmed text equals the city the sample doctor
        // already has; the row depends on that city being Douala.
        QTest::newRow("espaces autour seulement")
            << Valeurs{{u"ville"_s, u"  Douala "_s}} << QString() << QString();
        // Only the outer spaces go: those between the digits are part of the value and must reach
        // the service.
        QTest::newRow("téléphone seul") << Valeurs{{u"telephone"_s, u" 699 00 00 00 "_s}}
                                        << uR"({"telephone":"699 00 00 00"})"_s << QString();
        // QMap iterates by sorted key, so the specialty is typed first whatever the order written
        // here.
        QTest::newRow("ville et spécialité, dans l'ordre du formulaire")
            << Valeurs{{u"ville"_s, u"Kribi"_s}, {u"specialite"_s, u"Cardiologie"_s}}
            << uR"({"specialite":"Cardiologie","ville":"Kribi"})"_s << QString();
        // A blank required field counts as an error, not as a change to an empty value: nothing
        // may be sent.
        QTest::newRow("ville blanche")
            << Valeurs{{u"ville"_s, u"   "_s}} << QString() << u"Obligatoire"_s;
    }
    void enregistrer() {
        QFETCH(Valeurs, saisie);
        QFETCH(QString, corps);
        QFETCH(QString, erreurVille);

        connecter();
        FenetreTest f(new QWidget, {900, 900});
        ProfilMedecinPage* page = ouvrir(f);
        for (auto it = saisie.cbegin(); it != saisie.cend(); ++it) {
            // The field starts with the doctor's value, so it is cleared first; otherwise the keys
            // would add to the old text.
            QLineEdit* edition = page->champ(it.key())->edition();
            edition->clear();
            QTest::keyClicks(edition, it.value());
        }
        QTest::mouseClick(page->findChild<OrdBoutonPrincipal*>(u"enregistrer"_s), Qt::LeftButton);
        // Read straight after the click, with no wait: the required check has to run before the
        // save starts anything asynchronous.
        QCOMPARE(page->champ(u"ville"_s)->erreur(), erreurVille);
        if (!erreurVille.isEmpty()) {
            QCOMPARE(f.navigateur->pageCourante(), page);
            QVERIFY(journal().isEmpty());
            return;
        }
        // Closed after the save, or at once when nothing changed.
        QTRY_COMPARE(f.navigateur->profondeur(), 1);
        // An empty expected body means no request at all, not a request with an empty body.
        if (corps.isEmpty()) {
            QVERIFY(journal().isEmpty());
            return;
        }
        // Comparing the whole list also proves that the save made exactly one request, with its
        // keys in the expected order.
        QCOMPARE(journal(),
                 QStringList{u"POST /apps/sorvane/API/ordonnances/profil.php "_s + corps});
        // The message is looked up from the navigator, since the page that started the save is
        // closed by now.
        QCOMPARE(message(f.navigateur), u"Enregistré"_s);
    }

    // A service failure keeps the page and what was typed; its "champ" shows under the field.
    void echecDuService() {
        connecter();
        // Set after the sign-in and limited to profil.php, so that the save is what meets the
        // refusal.
        _controle.forcer({{"chemin", "profil.php"},
                          {"statut", 422},
                          {"ok", false},
                          {"erreur", "telephone_invalide"},
                          {"champ", "telephone"}});
        FenetreTest f(new QWidget, {900, 900});
        ProfilMedecinPage* page = ouvrir(f);
        QLineEdit* telephone = page->champ(u"telephone"_s)->edition();
        telephone->clear();
        // Two digits are not blank, so the required check does not stop the save before the
        // service can refuse it.
        QTest::keyClicks(telephone, u"12"_s);
        QTest::mouseClick(page->findChild<OrdBoutonPrincipal*>(u"enregistrer"_s), Qt::LeftButton);
        // Waiting for the message marks the end of the attempt; the field error, the page and the
        // typed text are then read without waiting.
        QTRY_COMPARE(message(page), u"Numéro de téléphone non valable."_s);
        QCOMPARE(page->champ(u"telephone"_s)->erreur(), u"Numéro de téléphone non valable."_s);
        QCOMPARE(f.navigateur->pageCourante(), page);
        QCOMPARE(telephone->text(), u"12"_s);
        // A button left busy would keep the doctor from trying again.
        QVERIFY(!page->findChild<OrdBoutonPrincipal*>(u"enregistrer"_s)->occupe());
    }

    // The identity fields lock with the note once the service locks them; required labels
    // end with " *", and a locked empty name does not block a save.
    void verrou_data() {
        QTest::addColumn<bool>("modifiable");
        QTest::newRow("identité verrouillée") << false;
        QTest::newRow("identité modifiable") << true;
    }
    // No sign-in here: a hand-built doctor is published straight into the session. The name and
    // first name stay empty on purpose, which the save at the end relies on.
    void verrou() {
        QFETCH(bool, modifiable);
        Medecin::Champs champs;
        champs.email = u"r@exemple.cm"_s;
        champs.ville = u"Douala"_s;
        champs.telephone = u"699"_s;
        champs.numeroOrdre = u"CM-1"_s;
        champs.identiteModifiable = modifiable;
        OrdSession::instance().publier(std::make_shared<const Medecin>(champs));
        FenetreTest f(new QWidget, {900, 900});
        ProfilMedecinPage* page = ouvrir(f);

        for (const QString& cle : ProfilMedecinPage::cles()) {
            // These three fields follow the lock. "ville", for instance, must stay editable in
            // both rows.
            const bool identite = cle == u"nom" || cle == u"prenom" || cle == u"numero_ordre";
            ChampFormulaire* champ = page->champ(cle);
            QCOMPARE(champ->edition()->isReadOnly(), identite && !modifiable);
            QCOMPARE(champ->findChild<QLabel*>(u"cadenas"_s) != nullptr, identite && !modifiable);
            // Being required is separate from being lockable: "prenom" is part of the identity but
            // carries no star.
            const bool obligatoire =
                cle == u"nom" || cle == u"numero_ordre" || cle == u"ville" || cle == u"telephone";
            QCOMPARE(champ->findChild<QLabel*>(u"libelleChamp"_s)->text().endsWith(u" *"),
                     obligatoire);
        }
        QCOMPARE(page->findChild<QLabel*>(u"noteVerrou"_s) != nullptr, !modifiable);
        QCOMPARE(page->findChild<QLabel*>(u"emailProfil"_s)->text(),
                 u"E-mail\u00a0: r@exemple.cm"_s);

        // The name is empty: locked, it is not the doctor's to fill.
        QTest::mouseClick(page->findChild<OrdBoutonPrincipal*>(u"enregistrer"_s), Qt::LeftButton);
        // The same empty name gives two outcomes: editable, it stops the save with an error;
        // locked, it is passed over. With nothing typed there is no change to send, so the locked
        // page simply closes.
        QCOMPARE(page->champ(u"nom"_s)->erreur(), modifiable ? u"Obligatoire"_s : QString());
        if (!modifiable)
            QTRY_COMPARE(f.navigateur->profondeur(), 1);
    }
};

// Provides a main with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestProfilMedecin)
#include "test_profil_medecin.moc"
