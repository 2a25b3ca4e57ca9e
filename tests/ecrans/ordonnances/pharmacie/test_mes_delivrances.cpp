// The pharmacy's dispensing history: its model (cards, rows and footer kept in step, the
// texts of a row), and the page's loads against the stand-in (next page, the same page
// again after a failure, a failing first load, the refresh from page 1).

#include "aides_ecran.h"
#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/generated/l10n.h"
#include "ecrans/ordonnances/pharmacie/mes_delivrances_page.h"
#include "ecrans/ordonnances/pharmacie/modele_mes_delivrances.h"
#include "fenetre_test.h"
#include "socle_ui/route_modale.h"
#include "socle_ui/tirer_pour_actualiser.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Genre = ModeleMesDelivrances::Genre;
using Pied = ModeleMesDelivrances::Pied;

namespace {

// One history entry as the service sends it, always with the status partielle unless a test
// overwrites it. tour is the round the entry belongs to, and it is shown only when renouvellements
// is above 0.
Json ligne(const std::string& ordonnance, int renouvellements = 0, int tour = 0, int nbLignes = 2) {
    return {{"quand", "2026-03-05T09:30:00Z"},
            {"tour", tour},
            {"renouvellements", renouvellements},
            {"ordonnance", ordonnance},
            {"statut", "partielle"},
            {"medecin", "Anne Kerval"},
            {"nb_lignes", nbLignes}};
}

// Builds a batch whose identifiers start again at ORD0 on each call, so two batches added to one
// model contain the same identifier twice.
std::vector<DelivranceResume> lignes(int nombre) {
    std::vector<DelivranceResume> resultat;
    for (int i = 0; i < nombre; ++i)
        resultat.push_back(DelivranceResume::fromJson(ligne("ORD" + std::to_string(i))));
    return resultat;
}

// Reads the kinds through index() and data(), as a view does, so cards and footer are listed in
// their displayed order along with the rows.
QList<Genre> genres(const ModeleMesDelivrances& modele) {
    QList<Genre> liste;
    for (int i = 0; i < modele.rowCount(); ++i)
        liste.append(
            static_cast<Genre>(modele.index(i).data(ModeleMesDelivrances::RoleGenre).toInt()));
    return liste;
}

} // namespace

class TestMesDelivrances final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    // Holds on to _banc, so it must stay declared after it: members are built in declaration order
    // and destroyed in reverse.
    ControleOrdonnances _controle{_banc};

    // The forced answer serves every later history request, whatever its page number, until
    // another is forced. The row counts in the tests rely on this: a second load or a refresh gets
    // the same rows again.
    void forcerPage(const Json& rangees, bool suivante) {
        _controle.forcer({{"chemin", "delivrances.php"},
                          {"ok", true},
                          {"autres", {{"delivrances", rangees}, {"suivante", suivante}}}});
    }
    void forcerEchec() {
        _controle.forcer({{"chemin", "delivrances.php"}, {"ok", false}, {"erreur", "serveur"}});
    }

    // The page number of every history request received, in order.
    QStringList pagesDemandees() {
        // The journal holds requests to other addresses too, so entries are filtered by path. An
        // entry without "cible" gives an empty URL and is passed over.
        QStringList pages;
        for (const Json& entree : _controle.journal()) {
            const QUrl cible(QString::fromStdString(entree.value("cible", "")));
            if (cible.path().endsWith(u"/delivrances.php"))
                pages.append(QUrlQuery(cible).queryItemValue(u"page"_s));
        }
        return pages;
    }

    // A load has ended once the footer leaves chargement, whether it succeeded or failed. The
    // footer must already be in chargement when this is called, otherwise the wait ends at once on
    // the state from before.
    static void attendreFin(MesDelivrancesPage* page) {
        QTRY_VERIFY_WITH_TIMEOUT(page->modele()->pied() != Pied::chargement, attenteStockage);
    }

    // The FenetreTest base is built first, so navigateur exists by the time the constructor's body
    // pushes the page.
    struct Fenetre : FenetreTest {
        MesDelivrancesPage* page;
        Fenetre() : FenetreTest(new QWidget, QSize(900, 800)), page(new MesDelivrancesPage) {
            navigateur->push(page);
        }
    };

private Q_SLOTS:
    void initTestCase() {
        RouteModale::definirAnimationsActives(false);
        _banc.activerCle();
        _banc.demarrerService();
    }

    // Some tests change the language, so French is set again before each one; the French texts
    // compared below depend on it.
    void init() {
        _controle.nouveauCas();
        _controle.connecterPharmacie(40);
        appliquerLangue(u"fr"_s);
    }

    // Cards come and go above the rows, which are appended and emptied, while the footer
    // stays last: the tester checks every signal against the rows.
    void modeleCoherent() {
        ModeleMesDelivrances modele;
        // Declared after the model so that it is destroyed first. In QtTest mode, an inconsistency
        // it finds fails the test.
        QAbstractItemModelTester testeur(&modele,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A new model is not empty for its view: the footer is already there as row 0.
        QCOMPARE(genres(modele), QList<Genre>{Genre::pied});
        modele.definirVide(true);
        modele.definirErreur(u"Panne"_s);
        // The empty card was set first, yet the error card comes before it: the place of a card
        // depends on its kind, not on the order of the calls.
        QCOMPARE(genres(modele), (QList<Genre>{Genre::erreur, Genre::vide, Genre::pied}));
        QCOMPARE(modele.index(0).data().toString(), u"Panne"_s);
        QCOMPARE(modele.index(1).data().toString(), u"Aucune délivrance pour l’instant."_s);
        modele.definirVide(false);
        modele.ajouter(lignes(2));
        modele.ajouter(lignes(1));
        modele.definirPied(Pied::plus);
        QCOMPARE(genres(modele), (QList<Genre>{Genre::erreur, Genre::delivrance, Genre::delivrance,
                                               Genre::delivrance, Genre::pied}));
        // Row 0 is the error card, rows 1 and 2 are ORD0 and ORD1 of the first batch, so row 3 is
        // ORD0 of the second: ajouter appends and does not replace.
        QCOMPARE(modele.index(3).data(ModeleMesDelivrances::RoleOrdonnance).toString(), u"ORD0"_s);
        QCOMPARE(modele.index(4).data(ModeleMesDelivrances::RolePied).toInt(),
                 static_cast<int>(Pied::plus));
        // std::nullopt takes the error card away and vider takes the rows, which leaves the footer
        // alone again.
        modele.definirErreur(std::nullopt);
        modele.vider();
        QCOMPARE(genres(modele), QList<Genre>{Genre::pied});
    }

    // A row's texts: the round only with refills, then the line count by the language.
    void textesDUneLigne_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<int>("renouvellements");
        QTest::addColumn<int>("nbLignes");
        QTest::addColumn<QString>("detail");
        QTest::newRow("fr sans renouvellement") << u"fr"_s << 0 << 1 << u"1 ligne"_s;
        // The test always passes round 1, so 2 refills and 3 lines give "1 sur 2", then the plural
        // "3 lignes". In the row above, 0 refills hide that same round.
        QTest::newRow("fr renouvelable")
            << u"fr"_s << 2 << 3 << u"Renouvellement 1 sur 2 · 3 lignes"_s;
        QTest::newRow("en") << u"en"_s << 0 << 1 << u"1 line"_s;
        QTest::newRow("en plural") << u"en"_s << 0 << 2 << u"2 lines"_s;
        QTest::newRow("de") << u"de"_s << 1 << 4 << u"Wiederholung 1 von 1 · 4 Zeilen"_s;
    }
    void textesDUneLigne() {
        QFETCH(QString, langue);
        QFETCH(int, renouvellements);
        QFETCH(int, nbLignes);
        QFETCH(QString, detail);
        S::definirCourant(langue);
        ModeleMesDelivrances modele;
        modele.ajouter({DelivranceResume::fromJson(ligne("ORD9", renouvellements, 1, nbLignes))});
        // Without an error or empty card, the first row added is row 0.
        const QModelIndex rangee = modele.index(0);
        QCOMPARE(rangee.data(ModeleMesDelivrances::RoleDetail).toString(), detail);
        QCOMPARE(rangee.data(ModeleMesDelivrances::RoleMedecin).toString(), u"Dr Anne Kerval"_s);
        QVERIFY(!rangee.data(ModeleMesDelivrances::RoleQuand).toString().isEmpty());
    }

    // "Afficher plus" asks the next page; when it fails the error shows above the rows,
    // which stay, and pressing again asks the same page. The refresh starts at page 1.
    void pagesEtReprise() {
        // Opening the page starts its first load without any click, so the answer must be in place
        // before the window is built.
        forcerPage(Json::array({ligne("A"), ligne("B")}), true);
        Fenetre f;
        attendreFin(f.page);
        ModeleMesDelivrances* modele = f.page->modele();
        QCOMPARE(modele->delivrances().size(), std::size_t(2));
        // The same button is used through all the loads and is only shown or hidden, so this
        // pointer serves for the whole test.
        auto* plus = visible<QPushButton>(f.page, u"plusPied"_s);
        QVERIFY(plus != nullptr);
        QCOMPARE(plus->text(), u"Afficher plus"_s);

        forcerEchec();
        QTest::mouseClick(plus, Qt::LeftButton);
        attendreFin(f.page);
        QCOMPARE(genres(*modele).first(), Genre::erreur);
        QCOMPARE(modele->delivrances().size(), std::size_t(2));
        QVERIFY(plus->isVisible());

        forcerPage(Json::array({ligne("C")}), false);
        QTest::mouseClick(plus, Qt::LeftButton);
        attendreFin(f.page);
        // The successful retry removes the error card, so the first row of the model is a
        // dispensing again.
        QCOMPARE(genres(*modele).first(), Genre::delivrance);
        QCOMPARE(modele->delivrances().size(), std::size_t(3));
        QVERIFY(!plus->isVisible());
        // The failed request for page 2 did not move the page number on: the retry asks 2 again,
        // not 3.
        QCOMPARE(pagesDemandees(), (QStringList{u"1"_s, u"2"_s, u"2"_s}));

        // The answer with the single row C is still in force, so the refresh goes from three rows
        // to one: it replaces the rows instead of adding to them.
        attendre(f.page->tirer()->actualiser());
        QCOMPARE(modele->delivrances().size(), std::size_t(1));
        QCOMPARE(pagesDemandees().last(), u"1"_s);
    }

    // A refresh while a further page still loads does nothing: that page ends the load.
    void actualiserPendantUnChargement() {
        forcerPage(Json::array({ligne("A"), ligne("B")}), true);
        Fenetre f;
        attendreFin(f.page);
        // The slow mode keeps page 2 pending long enough for the refresh to fall in the middle of
        // its load.
        QVERIFY(_banc.service().simuler(u"ordonnances/delivrances.php"_s, u"lent:600"_s));
        QTest::mouseClick(visible<QPushButton>(f.page, u"plusPied"_s), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(pagesDemandees().size(), 2, attenteStockage);
        attendre(f.page->tirer()->actualiser());
        attendreFin(f.page);
        QCOMPARE(pagesDemandees(), (QStringList{u"1"_s, u"2"_s}));
        // Both pages got the same two forced rows, so 2 + 2 gives 4: the model keeps repeated
        // entries.
        QCOMPARE(f.page->modele()->delivrances().size(), std::size_t(4));
        QCOMPARE(f.page->modele()->pied(), Pied::plus);
    }

    // The first load failing shows the error card alone; an empty history shows its card.
    void premiereCharge_data() {
        QTest::addColumn<bool>("echec");
        QTest::addColumn<Genre>("carte");
        QTest::newRow("échec") << true << Genre::erreur;
        QTest::newRow("vide") << false << Genre::vide;
    }
    void premiereCharge() {
        QFETCH(bool, echec);
        QFETCH(Genre, carte);
        // The empty page claims that another follows, yet the footer must end at rien with no
        // button: with no rows there is nothing to continue from.
        if (echec)
            forcerEchec();
        else
            forcerPage(Json::array(), true);
        Fenetre f;
        attendreFin(f.page);
        QCOMPARE(genres(*f.page->modele()), (QList<Genre>{carte, Genre::pied}));
        QCOMPARE(f.page->modele()->pied(), Pied::rien);
        QVERIFY(visible<QPushButton>(f.page, u"plusPied"_s) == nullptr);
    }

    // The rows in each language (pictures of the history when captures are asked for).
    // In a narrow window a card's doctor and detail lines wrap rather than lose their end:
    // the card grows taller there than in a wide one.
    void carteEtroiteEnEntier() {
        Json rangee = ligne("ORD1", 2, 1, 3);
        rangee["medecin"] =
            "Anne-Marie Kerval-Ndjock, Centre médical et maternité de la Cité verte, Yaoundé";
        forcerPage(Json::array({rangee}), false);
        Fenetre f;
        attendreFin(f.page);
        auto* liste = f.page->findChild<QListView*>();
        const QModelIndex carte = f.page->modele()->index(0);
        // The rectangle has no height until the view has laid out its rows, so the reference
        // height is read only after this.
        QTRY_VERIFY(liste->visualRect(carte).height() > 0);
        const int large = liste->visualRect(carte).height();
        f.fenetre.resize(500, 800);
        QTRY_VERIFY(liste->visualRect(carte).height() > large);
        // Going back to the first width must give the first height again, which shows that the
        // height is worked out anew and does not only grow.
        f.fenetre.resize(900, 800);
        QTRY_COMPARE(liste->visualRect(carte).height(), large);
    }

    void langues() {
        Json rangees = Json::array(
            {ligne("q8Zr2LmT0aXc4VbN7yKp1w", 2, 1, 3), ligne("Hk3sP9dQ2fWm5Rt8Yv1LzA", 0, 0, 1)});
        // A second status, so that the pictures show both a partial and a complete dispensing.
        rangees[1]["statut"] = "delivree";
        // A following page is announced because the button, whose text is compared below, is
        // hidden without one.
        forcerPage(rangees, true);
        Fenetre f;
        attendreFin(f.page);
        auto* plus = visible<QPushButton>(f.page, u"plusPied"_s);
        QVERIFY(plus != nullptr);
        // The window stays open through the three languages, so the button must change its text in
        // place.
        for (const auto& [langue, texte] :
             {std::pair{u"fr"_s, u"Afficher plus"_s}, std::pair{u"en"_s, u"Show more"_s},
              std::pair{u"de"_s, u"Mehr anzeigen"_s}}) {
            appliquerLangue(langue);
            QTRY_COMPARE(plus->text(), texte);
            capturer(f.fenetre, u"delivrer_historique_"_s + langue);
        }
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TestMesDelivrances)
#include "test_mes_delivrances.moc"
