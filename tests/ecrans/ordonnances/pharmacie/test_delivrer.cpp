// The dispensing page against the stand-in service: the lines it starts with, the exact
// request it sends, its client key across attempts and pages, and the record it closes
// with.

#include "aides_ecran.h"
#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/pharma_api.h"
#include "ecrans/ordonnances/commun/ord_bouton_principal.h"
#include "ecrans/ordonnances/pharmacie/delivrer_page.h"
#include "fenetre_test.h"
#include "socle_ui/route_modale.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// Most tests open the page on a half-dispensed prescription, act on its cards, then read the
// bodies of the dispensing requests from the journal. The window, the PIN and the pending result
// of the page live in the fixture, so a test works on one open page at a time.
class TestDelivrer final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    ControleOrdonnances _controle{_banc};
    // Owns the window and, through its navigator, the page: replacing or resetting it makes the
    // page pointers of the previous one invalid.
    std::unique_ptr<FenetreTest> _fenetre;

    // Issued by the sample doctor, then line 1 dispensed by the sample pharmacy, then read
    // again with the PIN: lines 0, 1, 2, the middle one done in the current round, the last
    // one not substitutable.
    Ordonnance ordonnanceEntamee() {
        // The order of the sign-ins matters: the doctor issues, then the pharmacy dispenses and
        // reads again, and stays signed in for the page under test.
        _controle.connecterMedecin(12);
        const Json brouillon{
            {"cle_client", "delivrer-1"},
            {"patient", {{"nom", "Ngo Bassa Clarisse"}, {"age", 34}}},
            {"renouvellements", 0},
            {"lignes", Json::array({Json{{"libelle", "Amoxicilline 500 mg"},
                                         {"dci", "amoxicilline"},
                                         {"posologie", "1 gélule x 3/j"},
                                         {"quantite", "1 boîte"}},
                                    Json{{"libelle", "Paracétamol 1 g"}, {"quantite", "1 boîte"}},
                                    Json{{"libelle", "Lévothyrox 50 µg"},
                                         {"quantite", "3 boîtes"},
                                         {"non_substituable", true}}})}};
        const Ordonnance emise = attendre(OrdApi::emettre(brouillon));
        _controle.connecterPharmacie(40);
        // The line's number is taken from the issued record rather than assumed to be 1.
        const Json premiere = Json::array(
            {Json{{"ordre", emise.lignes()[1].ordre()}, {"quantite", "1"}, {"substitue_par", ""}}});
        // The client key "avant" is this request's own, distinct from the one the page makes, so
        // the service can tell the two dispensings apart.
        attendre(PharmaApi::delivrer(emise.id(), *emise.pin(), premiere, u"avant"_s));
        // Kept for ouvrir(), which gives it to the page, and for the tests that compare the
        // request sent.
        _pin = *emise.pin();
        return attendre(OrdApi::verifier(emise.id(), _pin));
    }

    // Uses the _pin current at the time of the call. In ouvrir(ordonnanceEntamee()) the argument
    // is evaluated first, so the PIN is already set; a test that builds its own prescription must
    // set it before.
    DelivrerPage* ouvrir(const Ordonnance& ordonnance) {
        _fenetre = std::make_unique<FenetreTest>(new QWidget, QSize(900, 900));
        auto* page = new DelivrerPage(ordonnance, _pin);
        // The task completes when the page closes and carries its result. It is kept instead of
        // dropped so that a test can await it; that test moves it out, and it can be awaited only
        // once.
        _tache.emplace(_fenetre->navigateur->push(page));
        return page;
    }

    // Cards are named by their position on the page, not by the line's number, so they can be told
    // apart even when two lines carry the same number.
    static QWidget* carte(DelivrerPage* page, int position) {
        return page->findChild<QWidget*>(u"ligne%1"_s.arg(position));
    }
    // Null when the card has no tick, as for a line already dispensed; the tests use that to check
    // its absence. The card itself must exist.
    static QCheckBox* coche(DelivrerPage* page, int position) {
        return carte(page, position)->findChild<QCheckBox*>(u"coche"_s);
    }
    // Null when the line has no field of that name, which is how the missing substitute field is
    // checked.
    static QLineEdit* champ(DelivrerPage* page, int position, const QString& nom) {
        return carte(page, position)->findChild<QLineEdit*>(nom);
    }

    // The bodies of the dispensing requests received since the journal's entry debut.
    QList<Json> envois(std::size_t debut) {
        // Filtering on the end of the target keeps sign-ins and readings out, so the size of the
        // list is the number of dispensing attempts.
        QList<Json> corps;
        for (const Json& entree : _controle.journalDepuis(debut))
            if (entree.value("cible", "").ends_with("/delivrer.php"))
                corps.append(Json::parse(entree.value("corps", "")));
        return corps;
    }

    QString _pin;
    std::optional<QCoro::Task<Navigateur::Resultat>> _tache;

private Q_SLOTS:
    void initTestCase() {
        // With no transition, opening and closing a page need no animation time in the waits.
        RouteModale::definirAnimationsActives(false);
        _banc.activerCle();
        _banc.demarrerService();
    }

    void init() {
        _controle.nouveauCas();
        appliquerLangue(u"fr"_s);
    }

    // Runs after each data row, even a failed one, so no page or pending result reaches the next
    // case.
    void cleanup() {
        _tache.reset();
        _fenetre.reset();
    }

    // Ticked at start: the open lines with their prescribed quantity; the line done in this
    // round has only its mark; only a substitutable line has a substitute field.
    void lignesAuDepart() {
        DelivrerPage* page = ouvrir(ordonnanceEntamee());
        QVERIFY(coche(page, 0)->isChecked());
        // The label counts from 1 while positions count from 0.
        QCOMPARE(coche(page, 0)->text(), u"1. Amoxicilline 500 mg"_s);
        QCOMPARE(champ(page, 0, u"quantite"_s)->text(), u"1 boîte"_s);
        QVERIFY(champ(page, 0, u"remplacement"_s)->isVisible());

        // The tick must not exist at all: an unticked or disabled one would still suggest that the
        // line can be dispensed again.
        QVERIFY(coche(page, 1) == nullptr);
        QCOMPARE(carte(page, 1)->findChild<QLabel*>(u"dejaDelivree"_s)->text(), u"Déjà délivrée"_s);

        QVERIFY(coche(page, 2)->isChecked());
        QVERIFY(champ(page, 2, u"remplacement"_s) == nullptr);
        QCOMPARE(carte(page, 2)->findChild<QLabel*>(u"nonSubstituable"_s)->text(),
                 u"Non substituable\u00A0: à délivrer tel quel."_s);
        QCOMPARE(carte(page, 2)->findChild<QLabel*>(u"quantitePrescrite"_s)->text(),
                 u"Quantité : 3 boîtes"_s);

        // The client key is 32 lowercase hexadecimal digits, that is 128 bits.
        QVERIFY(QRegularExpression(u"^[0-9a-f]{32}$"_s).match(page->cleClient()).hasMatch());
    }

    // One line ticked with its quantity typed with spaces: exactly that line is sent,
    // trimmed, and the page closes with the service's record.
    void envoiEtFermeture() {
        DelivrerPage* page = ouvrir(ordonnanceEntamee());
        // Taken once the prescription is ready, so the "avant" dispensing, which goes to the same
        // address, is not counted as one of the page's.
        const std::size_t debut = _controle.journal().size();
        // Copied now because the page is gone by the time the request is compared.
        const QString cle = page->cleClient();
        coche(page, 2)->click();
        QLineEdit* quantite = champ(page, 0, u"quantite"_s);
        // Selecting everything first makes the insertion replace the prescribed "1 boîte" instead
        // of adding to it.
        quantite->selectAll();
        quantite->insert(u" 2 boîtes "_s);
        QTest::mouseClick(page->boutonConfirmer(), Qt::LeftButton);

        const auto resultat = attendre(std::move(*_tache));
        // Two levels can be empty: the result itself, and the optional prescription it holds. Both
        // must be filled after a successful dispensing.
        QVERIFY(resultat.has_value());
        const auto ordonnance = resultat->value<std::optional<Ordonnance>>();
        QVERIFY(ordonnance.has_value());
        QCOMPARE(ordonnance->statut(), u"partielle"_s);
        QCOMPARE(ordonnance->delivrance()->lignesDelivrees(), (std::set<int>{0, 1}));
        QCOMPARE(messageAffiche(&_fenetre->fenetre), u"Délivrance enregistrée."_s);

        const QList<Json> corps = envois(debut);
        QCOMPARE(corps.size(), 1);
        // Both sides are ordered JSON, so comparing the dumps also checks the order of the keys
        // and that there are no extra ones.
        QCOMPARE(QString::fromStdString(corps[0].dump()),
                 QString::fromStdString(
                     Json({{"id", ordonnance->id().toStdString()},
                           {"pin", _pin.toStdString()},
                           {"cle_client", cle.toStdString()},
                           {"lignes",
                            Json::array({Json{
                                {"ordre", 0}, {"quantite", "2 boîtes"}, {"substitue_par", ""}}})}})
                         .dump()));
    }

    // A failed attempt keeps ticks and texts and the next one sends the same key; a
    // non-substitutable line goes without a substitute; a new page makes a new key.
    void repriseApresEchec() {
        const Ordonnance ordonnance = ordonnanceEntamee();
        DelivrerPage* page = ouvrir(ordonnance);
        const std::size_t debut = _controle.journal().size();
        const QString premiere = page->cleClient();
        QLineEdit* remplacement = champ(page, 0, u"remplacement"_s);
        QTest::keyClicks(remplacement, u"Clamoxyl"_s);
        // Unticking hides the substitute field but must not clear it: the text has to be there
        // again when the line is ticked back.
        coche(page, 0)->click();
        QVERIFY(!remplacement->isVisible());
        coche(page, 0)->click();
        QVERIFY(remplacement->isVisible());
        QCOMPARE(remplacement->text(), u"Clamoxyl"_s);

        // The forced answer fails the attempt, yet the request still enters the journal; that is
        // why two bodies are expected further down.
        _controle.forcer({{"chemin", "delivrer.php"}, {"ok", false}, {"erreur", "reseau"}});
        QTest::mouseClick(page->boutonConfirmer(), Qt::LeftButton);
        QTRY_COMPARE(messageAffiche(&_fenetre->fenetre),
                     u"Pas de connexion au serveur. Vérifiez votre connexion internet."_s);
        // The second click needs a button that is ready again, and this may come after the
        // message.
        QTRY_VERIFY(!page->boutonConfirmer()->occupe());
        QVERIFY(coche(page, 0)->isChecked());
        QCOMPARE(remplacement->text(), u"Clamoxyl"_s);

        // Withdraws the forced answer for this address, so the next attempt gets the service's
        // real one.
        _controle.forcer({{"chemin", "delivrer.php"}, {"retirer", true}});
        QTest::mouseClick(page->boutonConfirmer(), Qt::LeftButton);
        QVERIFY(attendre(std::move(*_tache)).has_value());
        const QList<Json> corps = envois(debut);
        QCOMPARE(corps.size(), 2);
        // The whole body must match, client key included: the key is what lets a repeated attempt
        // be recognised as the same dispensing.
        QCOMPARE(corps[0].dump(), corps[1].dump());
        QCOMPARE(corps[0]["lignes"].dump(),
                 R"([{"ordre":0,"quantite":"1 boîte","substitue_par":"Clamoxyl"},)"
                 R"({"ordre":2,"quantite":"3 boîtes","substitue_par":""}])");

        QCOMPARE(QString::fromStdString(corps[0]["cle_client"].get<std::string>()), premiere);
        // Opening again replaces the window and destroys the first page; only the copied key is
        // compared.
        DelivrerPage* autre = ouvrir(ordonnance);
        QVERIFY(autre->cleClient() != premiere);
    }

    // Nothing ticked, or nothing left to tick: a message and no request.
    void rienACocher_data() {
        QTest::addColumn<bool>("toutDelivre");
        QTest::newRow("tout décoché") << false;
        QTest::newRow("tout déjà délivré") << true;
    }
    void rienACocher() {
        QFETCH(bool, toutDelivre);
        Ordonnance ordonnance = ordonnanceEntamee();
        if (toutDelivre) {
            const Json reste =
                Json::array({Json{{"ordre", 0}, {"quantite", "1"}, {"substitue_par", ""}},
                             Json{{"ordre", 2}, {"quantite", "1"}, {"substitue_par", ""}}});
            // The page must be opened on the record returned here; the earlier one would still
            // show two lines to tick.
            ordonnance = attendre(PharmaApi::delivrer(ordonnance.id(), _pin, reste, u"reste"_s));
        }
        DelivrerPage* page = ouvrir(ordonnance);
        if (!toutDelivre) {
            coche(page, 0)->click();
            coche(page, 2)->click();
        }
        QCOMPARE(page->findChildren<QCheckBox*>().size(), toutDelivre ? 0 : 2);
        QCOMPARE(page->findChildren<QLabel*>(u"dejaDelivree"_s).size(), toutDelivre ? 3 : 1);
        const std::size_t debut = _controle.journal().size();
        QTest::mouseClick(page->boutonConfirmer(), Qt::LeftButton);
        QTRY_COMPARE(messageAffiche(&_fenetre->fenetre), u"Choisissez au moins un médicament."_s);
        // Read after the message has appeared, so the click has been handled and the absence of a
        // request means something.
        QVERIFY(envois(debut).isEmpty());
        QCOMPARE(_fenetre->navigateur->pageCourante(), page);
    }

    // Lines that came without a number each have their own tick: unticking one leaves the
    // other ticked, and it is sent once, with its number as received.
    void lignesSansNumero() {
        _controle.connecterPharmacie(40);
        // Built by hand and never issued at the service. Neither line has an "ordre", so both read
        // as -1 and a page that kept its ticks by number would mix them up.
        const Json sansOrdre{
            {"id", "SANSORDRE000000000000A"},
            {"date_emission", "2026-03-05T09:30:00Z"},
            {"statut", "valide"},
            {"renouvellements", 0},
            {"medecin", {{"nom", "Kerval"}, {"prenom", "Anne"}}},
            {"lignes", Json::array({Json{{"libelle", "Amoxicilline"}, {"quantite", "1 boîte"}},
                                    Json{{"libelle", "Paracétamol"}, {"quantite", "2 boîtes"}}})}};
        _pin = u"0042"_s;
        DelivrerPage* page = ouvrir(Ordonnance::fromJson(sansOrdre));
        coche(page, 0)->click();
        QVERIFY(!coche(page, 0)->isChecked());
        QVERIFY(coche(page, 1)->isChecked());
        QVERIFY(champ(page, 1, u"quantite"_s)->isVisible());
        const std::size_t debut = _controle.journal().size();
        QTest::mouseClick(page->boutonConfirmer(), Qt::LeftButton);
        // Waits for the request itself, not for the page to close: the test is about what is sent,
        // whatever the service answers.
        QTRY_VERIFY(!envois(debut).isEmpty());
        // A single entry shows that the shared number did not bring in the unticked line, and -1
        // goes back as it was read.
        QCOMPARE(QString::fromStdString(envois(debut).first()["lignes"].dump()),
                 uR"([{"ordre":-1,"quantite":"2 boîtes","substitue_par":""}])"_s);
    }

    // A language change re-sets every text in place and keeps what was typed.
    void langues_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("deja");
        QTest::addColumn<QString>("bouton");
        // This row sets the language that init() already chose, so it checks that setting the same
        // one again changes nothing.
        QTest::newRow("fr") << u"fr"_s << u"Déjà délivrée"_s << u"Confirmer la délivrance"_s;
        QTest::newRow("en") << u"en"_s << u"Already dispensed"_s << u"Confirm dispensing"_s;
        QTest::newRow("de") << u"de"_s << u"Bereits abgegeben"_s << u"Abgabe bestätigen"_s;
    }
    void langues() {
        QFETCH(QString, langue);
        QFETCH(QString, deja);
        QFETCH(QString, bouton);
        DelivrerPage* page = ouvrir(ordonnanceEntamee());
        // Typed before the language changes; a page that rebuilt its fields to translate them
        // would lose this text.
        QTest::keyClicks(champ(page, 0, u"remplacement"_s), u"Clamoxyl"_s);
        appliquerLangue(langue);
        // The new texts may arrive through the event loop, so the first one is waited for and the
        // others are then read directly.
        QTRY_COMPARE(carte(page, 1)->findChild<QLabel*>(u"dejaDelivree"_s)->text(), deja);
        QCOMPARE(page->boutonConfirmer()->text(), bouton);
        QCOMPARE(champ(page, 0, u"remplacement"_s)->text(), u"Clamoxyl"_s);
        capturer(_fenetre->fenetre, u"delivrer_delivrance_"_s + langue);
    }
};

QTEST_MAIN(TestDelivrer)
#include "test_delivrer.moc"
