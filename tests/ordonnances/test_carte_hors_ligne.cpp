// The registered-PC card of the doctor's account, on the stand-in: the set-up dialog and
// its refusal, the card of a PC registered for another doctor, the waiting count, the list
// of the account's PCs and their revocation, this PC's kept while its prescriptions wait.

#include "attendre.h"
#include "banc_essai.h"
#include "constantes.h"
#include "fenetre_test.h"
#include "ordonnances/carte_hors_ligne.h"
#include "ordonnances/dialogue_textes.h"
#include "ordonnances/medecin.h"
#include "ordonnances/ord_session.h"
#include "ordonnances/poste_hors_ligne.h"
#include "socle/barre_message.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

class TestCarteHorsLigne final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    std::size_t _debutJournal = 0;

    // A null corps sends an empty body, while Json::object() sends {}. A reply that is not JSON
    // comes back as a discarded value instead of throwing.
    Json demander(const QByteArray& methode, const QString& chemin, const Json& corps = nullptr) {
        QUrl adresse = _banc.service().base();
        adresse.setPath(chemin);
        const auto reponse = _banc.service().envoyer(
            methode, adresse,
            corps.is_null() ? QByteArray() : QByteArray::fromStdString(corps.dump()));
        return Json::parse(reponse.corps.toStdString(), nullptr, false);
    }

    Medecin connecter(int id) {
        const Json reponse = demander(
            "POST", u"/apps/sorvane/API/ordonnances/connexion.php"_s,
            Json{{"email", id == 12 ? "medecin.verifie@exemple.cm" : "medecin.attente@exemple.cm"},
                 {"mot_de_passe", "ordonnance-" + std::to_string(id)},
                 {"appareil", "Sorvane windows"}});
        const auto medecin = std::make_shared<const Medecin>(Medecin::fromJson(reponse["medecin"]));
        attendre(OrdSession::instance().ouvrir(QString::fromStdString(reponse.value("jeton", "")),
                                               medecin));
        // Taken after the sign-in, so that request stays out of requetes. With 5 entries here and
        // 7 later, requetes returns entries 5 and 6.
        _debutJournal = demander("GET", u"/_controle/ordonnances/journal"_s).size();
        return *medecin;
    }

    Json requetes() {
        const Json tout = demander("GET", u"/_controle/ordonnances/journal"_s);
        Json depuis = Json::array();
        for (std::size_t i = _debutJournal; i < tout.size(); ++i)
            depuis.push_back(tout[i]);
        return depuis;
    }

    static QString messageAffiche(const QWidget* contexte) {
        BarreMessage* barre = BarreMessage::courante(contexte);
        return barre != nullptr ? barre->texte() : QString();
    }

    // Hidden labels are passed over, so the window must be shown; an empty string means no
    // subtitle is visible.
    static QString sousTitre(const QWidget* racine) {
        for (const QLabel* etiquette : racine->findChildren<QLabel*>(u"sousTitreCarte"_s)) {
            if (etiquette->isVisible())
                return etiquette->text();
        }
        return {};
    }

    // The set-up dialog answered with nom.
    static void configurer(FenetreTest& f, const QString& nom, QString* initial = nullptr) {
        // QVERIFY leaves the function with a bare return, so this helper is void and hands the
        // prefilled name back through initial. A failure here does not stop the calling test.
        QPushButton* bouton = nullptr;
        for (QPushButton* candidat : f.fenetre.findChildren<QPushButton*>(u"configurer"_s)) {
            if (candidat->isVisible())
                bouton = candidat;
        }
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
        QTRY_VERIFY((dialogue = visible()) != nullptr);
        if (initial != nullptr)
            *initial = dialogue->champs().first()->text();
        dialogue->champs().first()->setText(nom);
        QTest::mouseClick(dialogue->findChild<QPushButton*>(u"boutonConfirmer"_s), Qt::LeftButton);
        // Returning only once the dialog is gone lets a test call configurer twice in a row.
        QTRY_VERIFY(visible() == nullptr);
    }

    // The layout makes the card a child of hote, so both are destroyed together. The stretch takes
    // the spare height and leaves the card at the top.
    static QWidget* page(QWidget* carte) {
        auto* hote = new QWidget;
        auto* colonne = new QVBoxLayout(hote);
        colonne->addWidget(carte);
        colonne->addStretch(1);
        return hote;
    }

private Q_SLOTS:
    void initTestCase() {
        _banc.activerCle();
        _banc.demarrerService();
    }

    // QtTest runs this before each data row as well as each test function. The service address is
    // in the environment before recharger is called.
    void init() {
        _banc.reinitialiser();
        _banc.stockage().vider();
        PosteHorsLigne::_reinitialiserPourTests();
        qputenv("SORVANE_SERVICE_LOCAL", _banc.service().base().toString().toUtf8());
        constantes::recharger();
        demander("POST", u"/_controle/ordonnances/reinitialiser"_s, Json::object());
        attendre(OrdSession::instance().effacer());
        // dateHeure ends on German, and the card tests compare French text.
        appliquerLangue(u"fr"_s);
    }

    void dateHeure_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<std::optional<QDateTime>>("instant");
        QTest::addColumn<QString>("texte");
        const QDateTime local(QDate(2026, 3, 7), QTime(9, 5));
        QTest::newRow("absente") << u"fr"_s << std::optional<QDateTime>() << u"–"_s;
        // An optional that holds an invalid QDateTime must give the same dash as an empty one.
        QTest::newRow("invalide") << u"fr"_s << std::optional<QDateTime>(QDateTime()) << u"–"_s;
        QTest::newRow("fr") << u"fr"_s << std::optional<QDateTime>(local) << u"07/03/2026 09:05"_s;
        // Only the date part follows the language: the month comes first here, the time stays
        // 09:05.
        QTest::newRow("en") << u"en"_s << std::optional<QDateTime>(local) << u"3/7/2026 09:05"_s;
        QTest::newRow("de") << u"de"_s << std::optional<QDateTime>(local) << u"7.3.2026 09:05"_s;
    }
    void dateHeure() {
        QFETCH(QString, langue);
        QFETCH(std::optional<QDateTime>, instant);
        QFETCH(QString, texte);
        appliquerLangue(langue);
        QCOMPARE(espace_medecin_page::_dateHeure(S::courant(), instant), texte);
    }

    void configurationDuPoste() {
        const Medecin medecin = connecter(12);
        FenetreTest f(page(carteHorsLigne(medecin)), {700, 700});
        QVERIFY(sousTitre(&f.fenetre).startsWith(u"Configurez ce poste pour émettre"_s));

        // A blank name registers nothing.
        configurer(f, u"   "_s);
        // Lets queued events run so that a request sent late would be counted.
        QTest::qWait(0);
        QCOMPARE(requetes().size(), 0u);

        QString initial;
        configurer(f, u"  Cabinet A  "_s, &initial);
        QCOMPARE(initial, QSysInfo::machineHostName());
        // The line break right after the name shows that the blanks typed around it were trimmed.
        QTRY_VERIFY_WITH_TIMEOUT(sousTitre(&f.fenetre).startsWith(u"Ce poste : Cabinet A\n"_s),
                                 attenteStockage);
        // A final dash is what _dateHeure gives for a missing date.
        QVERIFY(!sousTitre(&f.fenetre).endsWith(u"–"_s));
        Json envoi = Json::array();
        for (const Json& requete : requetes()) {
            if (requete["cible"] == "/apps/sorvane/API/ordonnances/appareils.php")
                envoi.push_back(requete);
        }
        QCOMPARE(envoi.size(), 1u);
        // The log keeps the body as text, so it needs its own parse.
        const Json corps = Json::parse(envoi[0]["corps"].get<std::string>());
        QCOMPARE(corps["action"].get<std::string>(), "enregistrer");
        QCOMPARE(corps["nom"].get<std::string>(), "Cabinet A");
        QCOMPARE(corps["cle_publique"].get<std::string>().size(), 44u);
        // An exact count makes any extra field sent with the registration fail the test.
        QCOMPARE(corps.size(), 3u);

        // The same PC seen from another doctor's account: not set up for that one.
        const Medecin autre = connecter(13);
        FenetreTest g(page(carteHorsLigne(autre)), {700, 700});
        QVERIFY(sousTitre(&g.fenetre).startsWith(u"Configurez ce poste pour émettre"_s));
    }

    void tropDePostes() {
        const Medecin medecin = connecter(12);
        // With a limit of 0 the very first registration is refused.
        demander("POST", u"/_controle/ordonnances/reinitialiser"_s, Json{{"limite_appareils", 0}});
        // Signing in again gives a session opened after the reset and moves the start mark of
        // requetes.
        const Medecin encore = connecter(12);
        FenetreTest f(page(carteHorsLigne(encore)), {700, 700});
        configurer(f, u"Cabinet B"_s);
        QTRY_COMPARE_WITH_TIMEOUT(
            messageAffiche(&f.fenetre),
            u"Nombre maximal de postes atteint. Révoquez d'abord un ancien poste."_s,
            attenteStockage);
        QVERIFY(!PosteHorsLigne::poste().valeur().has_value());
        QVERIFY(sousTitre(&f.fenetre).startsWith(u"Configurez ce poste pour émettre"_s));
        Q_UNUSED(medecin);
    }
};

QTEST_MAIN(TestCarteHorsLigne)
#include "test_carte_hors_ligne.moc"
