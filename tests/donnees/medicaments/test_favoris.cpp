// The favourites store: first load, adding and removing, look-up in the current medicine
// base, order, and what happens when a reload fails.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/base_chiffree.h"
#include "donnees/medicaments/favoris/favoris_bloc.h"
#include "donnees/medicaments/favoris/favoris_db_helper.h"
#include "donnees/medicaments/medicament.h"
#include "donnees/medicaments/medicaments_db_helper.h"
#include "donnees/medicaments/statut_amm.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

// The authorisation number is built from the name, so "Aspirine" gives "AMM-Aspirine". A test can
// therefore tell which base record a favourite was matched with. Packaging and price are
// parameters because the tests vary them to tell apart, or re-price, records of the same name.
ordered_json objet(const std::string& nom, const std::string& conditionnement,
                   const std::string& prix) {
    return {{"Nom", nom},
            {"DCI", "dci"},
            {"ClasseMed", "classe"},
            {"Forme", "Comprimé"},
            {"Conditionnement", conditionnement},
            {"PrixPublic", prix},
            {"AMM", "AMM-" + nom},
            {"CorrespondanceDPML", "sûre"}};
}

ordered_json document(std::initializer_list<ordered_json> objets) {
    ordered_json liste = ordered_json::array();
    for (const ordered_json& o : objets)
        liste.push_back(o);
    return {{"medicaments", std::move(liste)}};
}

// Goes through the same JSON as the installed base, so a medicine built here with the same three
// values carries the same fields as the base record. The contains() checks below rely on that.
Medicament medicament(const std::string& nom, const std::string& conditionnement = "Boîte",
                      const std::string& prix = "1000") {
    return Medicament::fromJson(objet(nom, conditionnement, prix));
}

// Dereferences the list handle without a check, so the store must have published once before this
// is called; nouveauBloc() guarantees that.
QStringList noms(const ListeFavoris& liste) {
    QStringList resultat;
    for (const Medicament& m : *liste)
        resultat.append(m.nom());
    return resultat;
}

} // namespace

class TestFavoris final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    void installerBase(ordered_json doc) {
        attendre(MedicamentsDBHelper::instance().enregistrerDocumentMedBase(std::move(doc)));
    }

    // A new store, once its first load has been published.
    std::unique_ptr<FavorisBloc> nouveauBloc() {
        auto bloc = std::make_unique<FavorisBloc>();
        // QTRY_VERIFY contains a bare return, which does not compile in a function that returns a
        // pointer, hence the lambda. On a timeout that return leaves only the lambda, so the value
        // is tested again below and the exception ends the test.
        [&] { QTRY_VERIFY(bloc->medicaments().valeur() != nullptr); }();
        if (bloc->medicaments().valeur() == nullptr)
            throw std::runtime_error("premier chargement des favoris non publié");
        return bloc;
    }

private Q_SLOTS:
    void initTestCase() { _banc.activerCle(); }
    void init() { _banc.reinitialiser(); }
    void cleanupTestCase() { BancEssai::fermerBases(); }

    void premiereValeurVide() {
        FavorisBloc bloc;
        // Nothing is loaded inside the constructor.
        QCOMPARE(bloc.medicaments().valeur(), nullptr);
        // The spy is connected before the event loop runs for the first time. The load can only
        // finish during wait(), so its publication cannot be missed.
        QSignalSpy publications(&bloc.medicaments(), &SignalObservable::change);
        QVERIFY(publications.wait());
        QVERIFY(bloc.medicaments().valeur() != nullptr);
        QVERIFY(bloc.medicaments().valeur()->isEmpty());
    }

    void premiereValeurAvecFavoris() {
        installerBase(document({objet("Aspirine", "Boîte", "500")}));
        // The favourite is written straight to its table before any store exists, so the store can
        // only learn of it from its own first load. The authorisation number checked below comes
        // from the matching base record; suiviDeLaBase shows that it is empty once that record is
        // gone.
        attendre(FavorisDBHelper::instance().insertFav(
            medicament("Aspirine", "Boîte", "500").toFavMap()));
        auto bloc = nouveauBloc();
        QCOMPARE(noms(bloc->medicaments().valeur()), QStringList{u"Aspirine"_s});
        QCOMPARE(bloc->medicaments().valeur()->first().amm(), u"AMM-Aspirine"_s);
    }

    // Favourites are in SQLite's byte order of names: capitals, then lower case, then
    // accented capitals.
    void ajoutEnOrdreDeNom() {
        installerBase(document({objet("Zinc", "Boîte", "1"), objet("Aspirine", "Boîte", "1")}));
        auto bloc = nouveauBloc();
        for (const char* nom : {"Zinc", "doliprane", "Éfferalgan", "Aspirine"}) {
            // Holding the handle keeps the old list alive, so the comparison after the addition is
            // between two live list objects. It compares identity, not contents.
            const ListeFavoris avant = bloc->medicaments().valeur();
            attendre(bloc->addNewFav(medicament(nom, "Boîte", "1")));
            QVERIFY(bloc->medicaments().valeur() != avant);
            QVERIFY(bloc->medicaments().valeur()->contains(medicament(nom, "Boîte", "1")));
        }
        // The order follows the first UTF-8 byte of each name: A is 0x41, Z is 0x5A, d is 0x64 and
        // É starts with 0xC3. A locale-aware sort would put doliprane and Éfferalgan before Zinc
        // and fail here.
        QCOMPARE(noms(bloc->medicaments().valeur()),
                 (QStringList{u"Aspirine"_s, u"Zinc"_s, u"doliprane"_s, u"Éfferalgan"_s}));
        QCOMPARE(attendre(FavorisDBHelper::instance().queryRowCount()), 4);
    }

    void supprimerRetireToutLeNom() {
        installerBase(
            document({objet("Amoxicilline", "Boîte de 12", "1"),
                      objet("Amoxicilline", "Flacon", "2"), objet("Zinc", "Boîte", "3")}));
        auto bloc = nouveauBloc();
        attendre(bloc->addNewFav(medicament("Amoxicilline", "Boîte de 12", "1")));
        attendre(bloc->addNewFav(medicament("Amoxicilline", "Flacon", "2")));
        attendre(bloc->addNewFav(medicament("Zinc", "Boîte", "3")));
        QCOMPARE(bloc->medicaments().valeur()->size(), 3);

        // Only the "Flacon" packaging is passed, yet "Boîte de 12" goes as well, because removal
        // matches on the name alone. Three favourites become one, both in the published list and
        // in the table.
        attendre(bloc->deleteFromFav(medicament("Amoxicilline", "Flacon", "2")));
        QCOMPARE(noms(bloc->medicaments().valeur()), QStringList{u"Zinc"_s});
        QCOMPARE(attendre(FavorisDBHelper::instance().queryRowCount()), 1);
    }

    void suiviDeLaBase() {
        installerBase(document({objet("Parti", "Boîte", "100"), objet("Cher", "Boîte", "100")}));
        auto bloc = nouveauBloc();
        attendre(bloc->addNewFav(medicament("Parti", "Boîte", "100")));
        attendre(bloc->addNewFav(medicament("Cher", "Boîte", "100")));
        // The first entry is "Cher", since C sorts before P, although "Parti" was added first.
        QVERIFY(!bloc->medicaments().valeur()->first().horsListe());

        // A new base: one medicine gone, the other with a new price.
        installerBase(document({objet("Cher", "Boîte", "250"), objet("Autre", "Boîte", "1")}));
        // A second store is created because its first load is what reads the new base. The
        // favourites table is untouched in between, so both favourites still carry the values
        // saved with the price of 100.
        auto apres = nouveauBloc();
        const ListeFavoris liste = apres->medicaments().valeur();
        QCOMPARE(noms(liste), (QStringList{u"Cher"_s, u"Parti"_s}));

        // For a medicine still in the base, the base record wins over the saved favourite: the
        // price is 250, not the 100 stored when it was added.
        const Medicament cher = liste->at(0);
        QVERIFY(!cher.horsListe());
        QCOMPARE(cher.prixPublic(), u"250"_s);
        QCOMPARE(cher.amm(), u"AMM-Cher"_s);
        QVERIFY(liste->contains(medicament("Cher", "Boîte", "250")));

        // A medicine missing from the base is kept and flagged rather than dropped. Its INN and
        // price come from the saved favourite, while the authorisation number is empty, which is
        // why its status is unknown.
        const Medicament parti = liste->at(1);
        QVERIFY(parti.horsListe());
        QCOMPARE(parti.dci(), u"dci"_s);
        QCOMPARE(parti.prixPublic(), u"100"_s);
        QVERIFY(parti.amm().isEmpty());
        QCOMPARE(statut_amm::infoAmm(parti).statut(), StatutAmm::inconnue);
    }

    // Every publication is a new list, also when it holds the same favourites.
    void chaquePublicationEstUneNouvelleListe() {
        installerBase(document({objet("A", "Boîte", "1")}));
        auto bloc = nouveauBloc();
        // Connected after the first load, so the single signal counted below belongs to the
        // deletion, even though that deletion matches no favourite.
        QSignalSpy publications(&bloc->medicaments(), &SignalObservable::change);
        const ListeFavoris avant = bloc->medicaments().valeur();
        attendre(bloc->deleteFromFav(medicament("Absent")));
        QCOMPARE(publications.size(), 1);
        QVERIFY(bloc->medicaments().valeur() != avant);
        QVERIFY(bloc->medicaments().valeur()->isEmpty());
        QVERIFY(avant->isEmpty());
    }

    // When the medicine base cannot be opened, the reload fails: nothing is published and
    // the previous list stays; the favourite itself is stored.
    void rechargementEchoue() {
        // A directory is created at the path where the database file belongs, so SQLite cannot
        // open it. The first load in nouveauBloc() still publishes a list here; only the reload
        // after the addition fails.
        QVERIFY(QDir().mkpath(base_chiffree::cheminBase(MedicamentsDBHelper::nomFichier())));
        auto bloc = nouveauBloc();
        const ListeFavoris avant = bloc->medicaments().valeur();
        QSignalSpy publications(&bloc->medicaments(), &SignalObservable::change);
        attendre(bloc->addNewFav(medicament("A")));
        QCOMPARE(publications.size(), 0);
        QCOMPARE(bloc->medicaments().valeur(), avant);
        QCOMPARE(attendre(FavorisDBHelper::instance().queryRowCount()), 1);
    }
};

QTEST_GUILESS_MAIN(TestFavoris)
#include "test_favoris.moc"
