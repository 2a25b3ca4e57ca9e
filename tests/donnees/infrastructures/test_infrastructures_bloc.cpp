// The facility store against the stand-in service: one download per store, sorted by name,
// and failures (offline, service errors, a malformed document) that publish the empty list.

#include "banc_essai.h"
#include "donnees/infrastructures/infrastructures_bloc.h"

#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A download fails when fewer than 16 KB arrive in any second.
const telechargement::Limites limitesCourtes{.fenetre = 1s};

const QString docInfrastructures = u"infraPureJSON.php"_s;

QStringList noms(const ListeInfrastructures& liste) {
    QStringList resultat;
    if (liste)
        for (const Infrastructure& i : *liste)
            resultat.append(i.nom());
    return resultat;
}

// Lower-case names by code units: "centre…" before "Hôpital…", and the accented capitals
// after every plain letter.
const QStringList triees{u"centre de santé de Bonamoussadi"_s, u"Hôpital Laquintinie"_s,
                         u"Zamengoé Centre Médical"_s, u"Évodoula Dispensaire"_s};

// One facility of the document with every key, as the service writes it.
nlohmann::ordered_json objetComplet() {
    return nlohmann::ordered_json::parse(
        R"({"Nom":"A","Region":"Nord","Ville":"Garoua","Type":"Hospital","Emplacement":"E",
            "Contact":"C","Coordonnees":"9.3,13.4","Services":"S","EMail":"M","SiteWeb":"W",
            "Responsable":"R","InfoComp":"I","Heures":"H","Logo":"L","FichierImage":"F"})");
}

} // namespace

class TestInfrastructuresBloc final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    // Waits for the store's one publication and answers it.
    static ListeInfrastructures publication(const InfrastructuresBloc& bloc) {
        const bool publiee = QTest::qWaitFor(
            [&] { return bloc.infrastructures().valeur() != nullptr; }, attenteStockage);
        if (!publiee)
            throw std::runtime_error("aucune publication");
        return bloc.infrastructures().valeur();
    }

private Q_SLOTS:
    void initTestCase() { _banc.demarrerService(QFINDTESTDATA("fixtures")); }
    void init() { _banc.reinitialiser(); }

    void champs() {
        const Infrastructure i = Infrastructure::fromJson(objetComplet());
        const QStringList lus{i.nom(),         i.region(),  i.ville(),       i.type(),
                              i.emplacement(), i.contact(), i.coordonnees(), i.services(),
                              i.eMail(),       i.siteWeb(), i.responsable(), i.infoComp(),
                              i.heures(),      i.logo()};
        QCOMPARE(lus, (QStringList{u"A"_s, u"Nord"_s, u"Garoua"_s, u"Hospital"_s, u"E"_s, u"C"_s,
                                   u"9.3,13.4"_s, u"S"_s, u"M"_s, u"W"_s, u"R"_s, u"I"_s, u"H"_s,
                                   u"L"_s}));
    }

    // Every key is required, "FichierImage" too, and must hold a text.
    void champInvalide_data() {
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QByteArray>("valeur"); // JSON; empty: the key is left out
        QTest::newRow("FichierImage absent") << u"FichierImage"_s << QByteArray();
        QTest::newRow("Logo absent") << u"Logo"_s << QByteArray();
        QTest::newRow("Ville null") << u"Ville"_s << "null"_ba;
        QTest::newRow("Contact nombre") << u"Contact"_s << "699000001"_ba;
        QTest::newRow("Services liste") << u"Services"_s << R"(["A"])"_ba;
    }
    void champInvalide() {
        QFETCH(QString, cle);
        QFETCH(QByteArray, valeur);
        nlohmann::ordered_json objet = objetComplet();
        if (valeur.isEmpty())
            objet.erase(cle.toStdString());
        else
            objet[cle.toStdString()] = nlohmann::ordered_json::parse(valeur.toStdString());
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Infrastructure::fromJson(objet));
    }

    void egalite_data() {
        QTest::addColumn<QString>("cle");
        QTest::addColumn<bool>("egales");
        QTest::newRow("Nom") << u"Nom"_s << false;
        QTest::newRow("Region") << u"Region"_s << false;
        QTest::newRow("Ville") << u"Ville"_s << false;
        QTest::newRow("Coordonnees") << u"Coordonnees"_s << false;
        QTest::newRow("Contact") << u"Contact"_s << true;
        QTest::newRow("Type") << u"Type"_s << true;
    }
    // Two facilities differing in one field only.
    void egalite() {
        QFETCH(QString, cle);
        QFETCH(bool, egales);
        nlohmann::ordered_json autre = objetComplet();
        autre[cle.toStdString()] = "autre";
        const Infrastructure a = Infrastructure::fromJson(objetComplet());
        const Infrastructure b = Infrastructure::fromJson(autre);
        QCOMPARE(a == b, egales);
        if (egales)
            QCOMPARE(qHash(a), qHash(b));
    }

    void telechargement() {
        InfrastructuresBloc bloc;
        // Nothing is published by the constructor itself.
        QCOMPARE(bloc.infrastructures().valeur(), nullptr);
        QSignalSpy publications(&bloc.infrastructures(), &SignalObservable::change);
        const ListeInfrastructures liste = publication(bloc);
        QCOMPARE(noms(liste), triees);
        const Infrastructure& hopital = liste->at(1);
        QCOMPARE(hopital.type(), u"Hospital"_s);
        QCOMPARE(hopital.coordonnees(), u"4.0500, 9.7000"_s);
        QCOMPARE(hopital.siteWeb(), u"www.laquintinie.cm"_s);
        QCOMPARE(hopital.logo(), u"logo_laquintinie"_s);
        QCOMPARE(_banc.service().compteur(docInfrastructures), 1);

        // Exactly one publication per store; a second store downloads again.
        QTest::qWait(50);
        QCOMPARE(publications.size(), 1);
        InfrastructuresBloc deuxieme;
        QCOMPARE(noms(publication(deuxieme)), triees);
        QCOMPARE(_banc.service().compteur(docInfrastructures), 2);
    }

    void listeVide() {
        _banc.servir(docInfrastructures, "[]"_ba);
        InfrastructuresBloc bloc;
        QVERIFY(publication(bloc)->isEmpty());
    }

    // A failed download publishes the empty list once.
    void echec_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("erreur500") << u"erreur500"_s << QByteArray();
        QTest::newRow("json_malforme") << u"json_malforme"_s << QByteArray();
        QTest::newRow("bloque") << u"bloque"_s << QByteArray();
        QTest::newRow("objet") << QString() << R"({"Nom":"A"})"_ba;
        QTest::newRow("élément non objet") << QString() << R"([["A"]])"_ba;
        // One facility without "FichierImage" fails the whole document.
        QByteArray sansImage = "["_ba + QByteArray::fromStdString(objetComplet().dump()) + ","_ba;
        nlohmann::ordered_json incomplet = objetComplet();
        incomplet.erase("FichierImage");
        sansImage += QByteArray::fromStdString(incomplet.dump()) + "]"_ba;
        QTest::newRow("sans FichierImage") << QString() << sansImage;
    }
    void echec() {
        QFETCH(QString, mode);
        QFETCH(QByteArray, document);
        if (!mode.isEmpty())
            QVERIFY(_banc.service().simuler(docInfrastructures, mode));
        else
            _banc.servir(docInfrastructures, document);

        InfrastructuresBloc bloc(nullptr, limitesCourtes);
        QSignalSpy publications(&bloc.infrastructures(), &SignalObservable::change);
        QVERIFY(publication(bloc)->isEmpty());
        QCOMPARE(publications.size(), 1);
    }

    // A store dropped while its download runs publishes nothing and fails nothing.
    void abandonne() {
        QVERIFY(_banc.service().simuler(docInfrastructures, u"lent:300"_s));
        {
            InfrastructuresBloc bloc;
            QTRY_COMPARE(_banc.service().compteur(docInfrastructures), 1);
        }
        QTest::qWait(500);
        QVERIFY(_banc.service().reinitialiser());
    }

    // Last: the service stops, so the module reaches a port where nothing listens.
    void horsLigne() {
        QVERIFY(_banc.service().arreter());
        InfrastructuresBloc bloc;
        QVERIFY(publication(bloc)->isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestInfrastructuresBloc)
#include "test_infrastructures_bloc.moc"
