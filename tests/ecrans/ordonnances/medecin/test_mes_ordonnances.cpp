// The doctor's prescription list: its model (rows, footer, texts), the search that waits
// for the typing to pause, answers of an older search dropped, the footer's retry, and the
// list starting again after a prescription page closes.

#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/medecin.h"
#include "donnees/ordonnances/ord_locales.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "ecrans/ordonnances/editeur/ordonnance_page.h"
#include "ecrans/ordonnances/medecin/mes_ordonnances_page.h"
#include "ecrans/ordonnances/medecin/modele_mes_ordonnances.h"
#include "fenetre_test.h"
#include "socle_ui/route_modale.h"
#include "socle_ui/tirer_pour_actualiser.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The doctor published as the session in init(). Local prescriptions stored with this id belong to
// the list under test; medecinId + 1, that is 8, stands for another doctor on the same PC.
constexpr std::int64_t medecinId = 7;

// Builds a whole prescription as JSON. The first line is amoxicillin and the later ones
// paracetamol, with "ordre" counted from 1, so two lines give the text "Amoxicilline 500 mg + 1
// autre" on a card.
Json carteOrdonnance(const QString& id, const std::optional<QString>& patient, int lignes) {
    Json liste = Json::array();
    for (int i = 0; i < lignes; ++i)
        liste.push_back({{"libelle", i == 0 ? "Amoxicilline 500 mg" : "Paracétamol 1 g"},
                         {"posologie", "1 matin et soir"},
                         {"ordre", i + 1}});
    Json carte{{"id", id.toStdString()},
               {"url", "https://exemple.test/v/" + id.toStdString()},
               {"date_emission", "2026-03-05T09:30:00Z"},
               {"expire_le", "2026-06-05T00:00:00Z"},
               {"statut", "valide"},
               {"renouvellements", 0},
               {"medecin", {{"nom", "Kerval"}, {"prenom", "Anne"}}},
               {"lignes", liste}};
    // Without a patient the key is left out altogether, not set to null or to an empty name; the
    // search test relies on such a card.
    if (patient)
        carte["patient"] = {{"nom", patient->toStdString()}, {"age", 4}, {"age_unite", "ans"}};
    return carte;
}

Ordonnance ordonnance(const QString& id, const std::optional<QString>& patient, int lignes = 1) {
    return Ordonnance::fromJson(carteOrdonnance(id, patient, lignes));
}

// One row as the list answer carries it: a summary with a line count and the first line, not the
// lines themselves. It has no "derniere_delivrance" and no renewals, so a test that needs a
// dispensing adds those keys before parsing.
Json resume(const QString& id, const QString& nom, int nbLignes = 1) {
    return {{"id", id.toStdString()}, {"date_emission", "2026-03-05T09:30:00Z"},
            {"statut", "valide"},     {"patient_nom", nom.toStdString()},
            {"patient_age", 3},       {"patient_age_unite", "ans"},
            {"nb_lignes", nbLignes},  {"premiere_ligne", "Amoxicilline"},
            {"renouvellements", 0},   {"tour_courant", 0}};
}

// Ids run on from debut, so resumes(3) gives S0, S1 and S2. The ids tell the rows apart, as the
// name is the same on each.
std::vector<OrdonnanceResume> resumes(int nombre, int debut = 0) {
    std::vector<OrdonnanceResume> lignes;
    for (int i = 0; i < nombre; ++i)
        lignes.push_back(OrdonnanceResume::fromJson(resume(u"S%1"_s.arg(debut + i), u"Nom"_s)));
    return lignes;
}

} // namespace

// The page tests force the service's answer first and then open the window, since the page asks
// for page 1 on opening. What the page sent is checked through the service's journal, what it
// shows through its model.
class TestMesOrdonnances final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    // Built from _banc, so it must stay declared after it: members are constructed in declaration
    // order and destroyed in reverse.
    ControleOrdonnances _controle{_banc};

    Json demander(const QByteArray& methode, const QString& chemin, const Json& corps = nullptr) {
        return _controle.demander(methode, chemin, corps);
    }

    // The page answers of the list from now on.
    void forcerListe(const Json& lignes, bool suivante) {
        // The forced body is fixed and names neither page nor search text, so a test that cares
        // about the query must read it with requetesListe(). With suivante true the footer offers
        // "Afficher plus"; with false there is nothing more to ask for.
        demander("POST", u"/_controle/ordonnances/forcer"_s,
                 {{"chemin", "liste.php"},
                  {"ok", true},
                  {"autres", {{"ordonnances", lignes}, {"suivante", suivante}}}});
    }
    // The failure stays in place until another answer is forced, so a retry test must call
    // forcerListe() before it clicks.
    void forcerEchec() {
        demander("POST", u"/_controle/ordonnances/forcer"_s,
                 {{"chemin", "liste.php"}, {"ok", false}, {"erreur", "serveur"}});
    }

    // The query of every list request received, in order.
    QStringList requetesListe() {
        // The journal is fetched again on each call, which lets the QTRY macros poll this method
        // until a request turns up.
        QStringList requetes;
        for (const Json& entree : demander("GET", u"/_controle/ordonnances/journal"_s)) {
            const QUrl cible(QString::fromStdString(entree.value("cible", "")));
            // Requests to other addresses are skipped, as are entries without a target, whose path
            // is empty. A target ending in "/liste.php?page=1&q=abc" is kept as "page=1&q=abc".
            if (cible.path().endsWith(u"/liste.php"))
                requetes.append(cible.query(QUrl::FullyDecoded));
        }
        return requetes;
    }

    // Returns at once if the footer is not loading. After typing, the search still waits for its
    // pause, so a test must first see the new request in the journal and only then call this. On a
    // timeout the macro leaves this helper only; the failure is recorded but the calling test runs
    // on.
    static void attendreFinChargement(MesOrdonnancesPage* page) {
        QTRY_VERIFY_WITH_TIMEOUT(page->modele()->pied() != ModeleMesOrdonnances::Pied::chargement,
                                 attenteStockage);
    }

    // A window with the list page pushed above an empty root widget. The base class is built
    // first, so its navigator exists by the time the body pushes the page. Creating this object
    // starts the first request: answers and local rows must be in place before.
    struct Fenetre : FenetreTest {
        MesOrdonnancesPage* page;
        Fenetre() : FenetreTest(new QWidget, QSize(900, 800)), page(new MesOrdonnancesPage) {
            navigateur->push(page);
        }
    };

private Q_SLOTS:
    // Runs once: a single service serves all the tests, and init() brings the bench back to its
    // starting state between them.
    void initTestCase() {
        RouteModale::definirAnimationsActives(false);
        _banc.activerCle();
        _banc.demarrerService();
    }

    void init() {
        // Tests compare the number of list requests with exact values such as 1, 2 and 3, so
        // nothing from the previous test may remain in the journal.
        _banc.reinitialiser();
        // The current language is shared by the whole program and some tests change it; the French
        // texts expected elsewhere need it set again each time.
        S::definirCourant(u"fr");
        OrdSession::instance().publier(
            std::make_shared<const Medecin>(Medecin::fromJson(Json{{"id", medecinId}})));
    }

    // Qt Test calls this after a failed test too. The test's window was a local variable and is
    // already destroyed by then, so the list page does not see the session end.
    void cleanup() { OrdSession::instance().publier(nullptr); }

    // Local rows replaced, service rows appended and emptied, the footer changed: the
    // tester checks every signal against the rows.
    void modeleCoherent() {
        ModeleMesOrdonnances modele;
        // Attached before the first change, so that it follows every insertion and removal; a
        // signal that disagrees with the rows becomes a test failure.
        QAbstractItemModelTester testeur(&modele,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The footer is itself a row, so an empty model counts 1.
        QCOMPARE(modele.rowCount(), 1);
        modele.definirLocales({ordonnance(u"L1"_s, u"Ada"_s), ordonnance(u"L2"_s, u"Bo"_s)});
        modele.ajouterServeur(resumes(3));
        // Two local rows, three service rows and the footer: 0 and 1 are local, 2 to 4 come from
        // the service, 5 is the footer.
        QCOMPARE(modele.rowCount(), 6);
        QCOMPARE(modele.genre(1), ModeleMesOrdonnances::Genre::locale);
        QCOMPARE(modele.genre(2), ModeleMesOrdonnances::Genre::serveur);
        QCOMPARE(modele.genre(5), ModeleMesOrdonnances::Genre::pied);
        QCOMPARE(modele.index(2).data(ModeleMesOrdonnances::RoleId).toString(), u"S0"_s);
        // One local row replaces two, so the service rows move up by one: S0 goes from row 2 to
        // row 1 and keeps its data.
        modele.definirLocales({ordonnance(u"L3"_s, u"Cy"_s)});
        QCOMPARE(modele.index(0).data(ModeleMesOrdonnances::RoleId).toString(), u"L3"_s);
        QCOMPARE(modele.index(1).data(ModeleMesOrdonnances::RoleId).toString(), u"S0"_s);
        // The footer's state is set before the rows go, to check that emptying both groups leaves
        // it alone: row 0 is then the footer, still at "plus".
        modele.definirPied(ModeleMesOrdonnances::Pied::plus);
        modele.viderServeur();
        modele.definirLocales({});
        QCOMPARE(modele.rowCount(), 1);
        QCOMPARE(modele.index(0).data(ModeleMesOrdonnances::RolePied).toInt(),
                 static_cast<int>(ModeleMesOrdonnances::Pied::plus));
    }

    void lignePatient_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<std::optional<int>>("age");
        QTest::addColumn<QString>("unite");
        QTest::addColumn<QString>("attendu");
        // A typed empty optional, because the value streamed into a row must have exactly the
        // column's type; std::nullopt would not match.
        const auto aucun = std::optional<int>();
        // French takes the singular for zero, "0 an", where English takes the plural, "0 years".
        // The unit is a code, "ans" or "mois", in every language, and only its displayed text is
        // translated.
        QTest::newRow("fr 0 an") << u"fr"_s << u"Ada"_s << std::optional(0) << u"ans"_s
                                 << u"Ada, 0 an"_s;
        QTest::newRow("fr 1 an") << u"fr"_s << u"Ada"_s << std::optional(1) << u"ans"_s
                                 << u"Ada, 1 an"_s;
        QTest::newRow("fr 1 mois")
            << u"fr"_s << u"Ada"_s << std::optional(1) << u"mois"_s << u"Ada, 1 mois"_s;
        QTest::newRow("en 1 month")
            << u"en"_s << u"Ada"_s << std::optional(1) << u"mois"_s << u"Ada, 1 month"_s;
        QTest::newRow("en 0 years")
            << u"en"_s << u"Ada"_s << std::optional(0) << u"ans"_s << u"Ada, 0 years"_s;
        QTest::newRow("de 1 Jahr")
            << u"de"_s << u"Ada"_s << std::optional(1) << u"ans"_s << u"Ada, 1 Jahr"_s;
        QTest::newRow("de 5 Monate")
            << u"de"_s << u"Ada"_s << std::optional(5) << u"mois"_s << u"Ada, 5 Monate"_s;
        // Without an age the unit is ignored and no comma follows the name; without a name, in the
        // next row, the age stands alone with no comma before it.
        QTest::newRow("sans age") << u"fr"_s << u"Ada"_s << aucun << u"ans"_s << u"Ada"_s;
        QTest::newRow("sans nom") << u"en"_s << QString() << std::optional(2) << u"ans"_s
                                  << u"2 years"_s;
    }
    void lignePatient() {
        QFETCH(QString, langue);
        QFETCH(QString, nom);
        QFETCH(std::optional<int>, age);
        QFETCH(QString, unite);
        S::definirCourant(langue);
        QTEST(ModeleMesOrdonnances::lignePatient(S::courant(), nom, age, unite), "attendu");
    }

    // The lines under the patient of a service row: date, first line with the others
    // counted, then the last dispensing and the round while the prescription is valid.
    void sousTitreServeur_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<int>("nbLignes");
        QTest::addColumn<QString>("statut");
        QTest::addColumn<bool>("delivree");
        QTest::addColumn<QString>("attendu");
        // The expected text goes through the local time zone, so the test passes on any machine:
        // 09:30 UTC reads 10:30 at UTC+1. French pads day and month, "05/03/2026", while German
        // does not, "5.3.2026".
        const QString date = QDateTime::fromString(u"2026-03-05T09:30:00Z"_s, Qt::ISODate)
                                 .toLocalTime()
                                 .toString(u"dd/MM/yyyy HH:mm"_s);
        const QString dateDe = QDateTime::fromString(u"2026-03-05T09:30:00Z"_s, Qt::ISODate)
                                   .toLocalTime()
                                   .toString(u"d.M.yyyy HH:mm"_s);
        const QString livre = QDateTime::fromString(u"2026-03-20T15:05:00Z"_s, Qt::ISODate)
                                  .toLocalTime()
                                  .toString(u"dd/MM/yyyy HH:mm"_s);
        QTest::newRow("une ligne")
            << u"fr"_s << 1 << u"valide"_s << false << date + u"\nAmoxicilline"_s;
        QTest::newRow("deux lignes")
            << u"fr"_s << 2 << u"valide"_s << false << date + u"\nAmoxicilline + 1 autre"_s;
        QTest::newRow("trois lignes de")
            << u"de"_s << 3 << u"valide"_s << false << dateDe + u"\nAmoxicilline + 2 weitere"_s;
        // Round 1 of 2 renewals follows the dispensing on the same line. The next row has the same
        // dispensing and renewals but the status "partielle", and the round disappears.
        QTest::newRow("renouvellement") << u"fr"_s << 1 << u"valide"_s << true
                                        << date + u"\nAmoxicilline\nDernière délivrance\u00A0: "_s +
                                               livre + u" · Renouvellement 1 sur 2"_s;
        QTest::newRow("partielle")
            << u"fr"_s << 1 << u"partielle"_s << true
            << date + u"\nAmoxicilline\nDernière délivrance\u00A0: "_s + livre;
    }
    void sousTitreServeur() {
        QFETCH(QString, langue);
        QFETCH(int, nbLignes);
        QFETCH(QString, statut);
        QFETCH(bool, delivree);
        S::definirCourant(langue);
        Json ligne = resume(u"S1"_s, u"Ada"_s, nbLignes);
        ligne["statut"] = statut.toStdString();
        // The keys are added to the JSON before it is parsed, so the reading of the optional
        // fields is tested along with the text.
        if (delivree) {
            ligne["derniere_delivrance"] = "2026-03-20T15:05:00Z";
            ligne["renouvellements"] = 2;
            ligne["tour_courant"] = 1;
        }
        ModeleMesOrdonnances modele;
        modele.ajouterServeur({OrdonnanceResume::fromJson(ligne)});
        QTEST(modele.index(0).data(ModeleMesOrdonnances::RoleSousTitre).toString(), "attendu");
        // The role gives the service's status code as received, not a translated label.
        QCOMPARE(modele.index(0).data(ModeleMesOrdonnances::RoleStatut).toString(), statut);
    }

    // This PC's waiting and refused prescriptions come first, filtered by the search in
    // any case; one without a patient hides while searching. The footer then says the
    // service listed none.
    void lignesLocalesEtRecherche() {
        // L1 is waiting and L2 was refused with a code and has no patient. X1 belongs to another
        // doctor and must not appear.
        attendre(OrdLocales::ajouter(
            OrdLocale({.id = u"L1"_s,
                       .medecinId = medecinId,
                       .ordonnance = carteOrdonnance(u"L1"_s, u"Ada Moreau"_s, 2)})));
        attendre(
            OrdLocales::ajouter(OrdLocale({.id = u"L2"_s,
                                           .medecinId = medecinId,
                                           .ordonnance = carteOrdonnance(u"L2"_s, std::nullopt, 1),
                                           .statut = u"erreur"_s,
                                           .code = u"doublon"_s})));
        attendre(OrdLocales::ajouter(
            OrdLocale({.id = u"X1"_s,
                       .medecinId = medecinId + 1,
                       .ordonnance = carteOrdonnance(u"X1"_s, u"Autre"_s, 1)})));
        forcerListe(Json::array(), false);
        Fenetre fenetre;
        MesOrdonnancesPage* page = fenetre.page;
        attendreFinChargement(page);
        // Local rows are waited for separately, because the footer leaving its loading state tells
        // only that the service has answered.
        QTRY_COMPARE_WITH_TIMEOUT(page->modele()->locales().size(), std::size_t(2),
                                  attenteStockage);
        ModeleMesOrdonnances* modele = page->modele();
        // Newest first.
        QCOMPARE(modele->index(0).data(ModeleMesOrdonnances::RoleId).toString(), u"L2"_s);
        QCOMPARE(modele->index(0).data(ModeleMesOrdonnances::RoleErreurEnvoi).toString(),
                 u"doublon"_s);
        QCOMPARE(modele->index(1).data(ModeleMesOrdonnances::RoleErreurEnvoi).toString(),
                 QString());
        QVERIFY(modele->index(1)
                    .data(ModeleMesOrdonnances::RoleSousTitre)
                    .toString()
                    .endsWith(u"\nAmoxicilline 500 mg + 1 autre"_s));
        // Two local rows, no service row and the footer. The footer's message speaks for the
        // service alone, so it says there is none even with local rows above it.
        QCOMPARE(modele->rowCount(), 3);
        QCOMPARE(page->findChild<QLabel*>(u"messagePied"_s)->text(), u"Aucune ordonnance."_s);

        QTest::keyClicks(page->recherche(), u"MOREAU"_s);
        QTRY_COMPARE_WITH_TIMEOUT(page->modele()->locales().size(), std::size_t(1),
                                  attenteStockage);
        QCOMPARE(modele->index(0).data(ModeleMesOrdonnances::RoleId).toString(), u"L1"_s);
        // The local filter ignores case, but the service receives the text exactly as typed.
        QTRY_COMPARE_WITH_TIMEOUT(requetesListe().constLast(), u"page=1&q=MOREAU"_s,
                                  attenteStockage);
    }

    // Typing in quick succession restarts once, 400 ms after the last key, and asks page 1
    // for the whole text.
    void rechercheApresLaPause() {
        forcerListe(Json::array({resume(u"S1"_s, u"Ada"_s)}), false);
        Fenetre fenetre;
        attendreFinChargement(fenetre.page);
        // The first request must be in the journal before any key is pressed; otherwise the count
        // of 2 below could not be tied to the typing.
        QTRY_COMPARE_WITH_TIMEOUT(requetesListe().size(), 1, attenteStockage);
        QTest::keyClick(fenetre.page->recherche(), Qt::Key_A);
        QTest::keyClick(fenetre.page->recherche(), Qt::Key_B);
        QTest::keyClick(fenetre.page->recherche(), Qt::Key_C);
        QTRY_COMPARE_WITH_TIMEOUT(requetesListe().size(), 2, attenteStockage);
        attendreFinChargement(fenetre.page);
        // The exact list shows that neither "a" nor "ab" was sent. The single row below shows that
        // the restart replaced the first rows: S1 would otherwise be there twice.
        QCOMPARE(requetesListe(), QStringList({u"page=1"_s, u"page=1&q=abc"_s}));
        QCOMPARE(fenetre.page->modele()->serveur().size(), std::size_t(1));
    }

    // A search typed while the previous one still loads asks at once; the older answer,
    // arriving later, adds nothing.
    void reponseDUneAncienneRechercheIgnoree() {
        forcerListe(Json::array({resume(u"S1"_s, u"Ada"_s)}), false);
        Fenetre fenetre;
        MesOrdonnancesPage* page = fenetre.page;
        attendreFinChargement(page);
        // The slow answer keeps the search for "ab" loading while the next key is typed. It is set
        // after the first page has loaded, so the opening is not slowed.
        QVERIFY(_banc.service().simuler(u"ordonnances/liste.php"_s, u"lent:1500"_s));
        QTest::keyClicks(page->recherche(), u"ab"_s);
        QTRY_COMPARE_WITH_TIMEOUT(requetesListe().size(), 2, attenteStockage);
        QTest::keyClick(page->recherche(), Qt::Key_C);
        QTRY_COMPARE_WITH_TIMEOUT(requetesListe().size(), 3, attenteStockage);
        QCOMPARE(requetesListe().constLast(), u"page=1&q=abc"_s);
        attendreFinChargement(page);
        // Both searches are answered with the same row S1, so an old answer that was added as well
        // would give 2 rows.
        QCOMPARE(page->modele()->serveur().size(), std::size_t(1));
    }

    // A failed page keeps the rows, shows its message and "Actualiser", which asks that
    // same page again.
    void pageEnEchecPuisActualiser() {
        forcerListe(Json::array({resume(u"S1"_s, u"Ada"_s)}), true);
        Fenetre fenetre;
        MesOrdonnancesPage* page = fenetre.page;
        attendreFinChargement(page);
        auto* plus = page->findChild<QPushButton*>(u"plusPied"_s);
        QTRY_VERIFY(plus->isVisible());
        QCOMPARE(plus->text(), u"Afficher plus"_s);
        // Forced once page 1 has arrived, so the failure falls on page 2 and there is a row to
        // keep.
        forcerEchec();
        QTest::mouseClick(plus, Qt::LeftButton);
        attendreFinChargement(page);
        auto* actualiser = page->findChild<QPushButton*>(u"actualiserPied"_s);
        QTRY_VERIFY(actualiser->isVisible());
        QCOMPARE(page->modele()->pied(), ModeleMesOrdonnances::Pied::erreur);
        QVERIFY(!page->findChild<QLabel*>(u"messagePied"_s)->text().isEmpty());
        QCOMPARE(page->modele()->serveur().size(), std::size_t(1));

        forcerListe(Json::array({resume(u"S2"_s, u"Bo"_s)}), false);
        QTest::mouseClick(actualiser, Qt::LeftButton);
        attendreFinChargement(page);
        // Page 2 appears twice: a failure does not advance the page number, so the retry neither
        // skips page 2 nor goes back to page 1. Its row S2 is then added to S1, which makes 2.
        QCOMPARE(requetesListe(), QStringList({u"page=1"_s, u"page=2"_s, u"page=2"_s}));
        QCOMPARE(page->modele()->serveur().size(), std::size_t(2));
        // The last page shows nothing under the rows.
        QCOMPARE(page->modele()->pied(), ModeleMesOrdonnances::Pied::rien);
        QVERIFY(!plus->isVisible());
    }

    // Enter opens the prescription of the current row; its page closing starts the list
    // again from page 1. F5 does too.
    void ouvrirPuisRevenir() {
        forcerListe(Json::array({resume(u"S1"_s, u"Ada"_s)}), false);
        Fenetre fenetre;
        MesOrdonnancesPage* page = fenetre.page;
        attendreFinChargement(page);
        QListView* liste = page->liste();
        liste->setFocus();
        // Enter acts on the current row, so one must be chosen first; row 0 is S1, as there are no
        // local rows here.
        liste->setCurrentIndex(page->modele()->index(0));
        QTest::keyClick(liste, Qt::Key_Return);
        // The cast gives null while the list or any other page is on top, so this waits for the
        // prescription page itself.
        QTRY_VERIFY(qobject_cast<OrdonnancePage*>(fenetre.navigateur->pageCourante()));
        QVERIFY(fenetre.navigateur->pop());
        QTRY_COMPARE_WITH_TIMEOUT(requetesListe().size(), 2, attenteStockage);
        attendreFinChargement(page);
        // Still one row: the restart took the old rows away before adding the answer, which holds
        // S1 again.
        QCOMPARE(page->modele()->serveur().size(), std::size_t(1));

        QTest::keyClick(liste, Qt::Key_F5);
        QTRY_COMPARE_WITH_TIMEOUT(requetesListe().size(), 3, attenteStockage);
        QCOMPARE(requetesListe().constLast(), u"page=1"_s);
    }

    // In a narrow window a card's lines wrap rather than lose their end: the card with the
    // last dispensing and its round grows taller there than in a wide one.
    void carteEtroiteEnEntier() {
        // Three lines, a dispensing and a round give the card its longest text, which fits at 900
        // pixels wide but has to wrap at 500.
        Json ligne = resume(u"S1"_s, u"Ada Moreau"_s, 3);
        ligne["derniere_delivrance"] = "2026-12-18T09:05:00Z";
        ligne["renouvellements"] = 2;
        ligne["tour_courant"] = 1;
        forcerListe(Json::array({ligne}), false);
        Fenetre fenetre;
        attendreFinChargement(fenetre.page);
        QListView* liste = fenetre.page->liste();
        const QModelIndex carte = fenetre.page->modele()->index(0);
        // The rectangle is empty until the view has laid out its rows; a height read too early
        // would be 0 and any later one would pass as taller.
        QTRY_VERIFY(liste->visualRect(carte).height() > 0);
        const int large = liste->visualRect(carte).height();
        fenetre.fenetre.resize(500, 800);
        QTRY_VERIFY(liste->visualRect(carte).height() > large);
        fenetre.fenetre.resize(900, 800);
        // Widening again must bring back the first height, so row heights have to be computed anew
        // in both directions, not only when the window shrinks.
        QTRY_COMPARE(liste->visualRect(carte).height(), large);
    }

    // Pictures of the list in each language when SORVANE_CAPTURES names a folder.
    void captures() {
        // A variable that is unset and one that is empty both read as an empty string, and the
        // test is then skipped.
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        QDir().mkpath(dossier);
        attendre(OrdLocales::ajouter(
            OrdLocale({.id = u"L1"_s,
                       .medecinId = medecinId,
                       .ordonnance = carteOrdonnance(u"L1"_s, u"Léa Fontaine"_s, 2)})));
        attendre(OrdLocales::ajouter(
            OrdLocale({.id = u"L2"_s,
                       .medecinId = medecinId,
                       .ordonnance = carteOrdonnance(u"L2"_s, u"Hugo Marchal"_s, 1),
                       .statut = u"erreur"_s,
                       .code = u"doublon"_s})));
        Json lignes = Json::array();
        const char* noms[] = {"Ada Moreau", "Noé Perrin", "Inès Garnier", "Jules Barbier"};
        const char* statuts[] = {"valide", "partielle", "delivree", "annulee"};
        // One row for each status, with 1 to 4 lines. The first two have a dispensing, so the
        // pictures show it both with the round, for "valide", and without it, for "partielle".
        for (int i = 0; i < 4; ++i) {
            Json ligne = resume(u"S%1"_s.arg(i), QString::fromUtf8(noms[i]), 1 + i);
            ligne["statut"] = statuts[i];
            if (i < 2) {
                ligne["derniere_delivrance"] = "2026-03-20T15:05:00Z";
                ligne["renouvellements"] = 2;
                ligne["tour_courant"] = 1;
            }
            lignes.push_back(ligne);
        }
        forcerListe(lignes, true);
        Fenetre fenetre;
        attendreFinChargement(fenetre.page);
        QTRY_COMPARE_WITH_TIMEOUT(fenetre.page->modele()->locales().size(), std::size_t(2),
                                  attenteStockage);
        // The same window is kept open for the three languages, so its texts must follow the
        // change; the short wait lets it repaint before the grab. The file suffix selects the PNG
        // format, as in "historique_mes_ordonnances_de.png".
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            appliquerLangue(langue);
            QTest::qWait(100);
            QVERIFY(fenetre.fenetre.grab().save(dossier + u"/historique_mes_ordonnances_"_s +
                                                langue + u".png"_s));
        }
        appliquerLangue(u"fr"_s);
    }
};

// Provides main() with the application object that widgets need. The .moc include below must stay,
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestMesOrdonnances)
#include "test_mes_ordonnances.moc"
