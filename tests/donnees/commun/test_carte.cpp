// The web map link: which coordinate texts open the map's search page, with what address,
// and that the launcher's failures stay silent.

#include "attendre.h"
#include "donnees/commun/carte.h"
#include "faux_lanceur_url.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString adresse(const QString& requete) {
    return u"https://www.google.com/maps/search/?api=1&query="_s + requete;
}

} // namespace

class TestCarte final : public QObject {
    Q_OBJECT

    FauxLanceurUrl _lanceur;

private Q_SLOTS:
    void init() {
        _lanceur.vider();
        _lanceur.definirReponse(true);
        _lanceur.definirEnPanne(false);
    }

    void ouvrirCarteDansNavigateur_data() {
        QTest::addColumn<QString>("coordonnees");
        QTest::addColumn<QString>("url"); // empty: nothing opens
        QTest::newRow("blanc après la virgule")
            << u"3.8667, 11.5167"_s << adresse(u"3.8667%2C11.5167"_s);
        // The blanks go, the digits stay as written (no reformatting of the numbers).
        QTest::newRow("blancs autour, négatif") << u" -4.05 ,9.70 "_s << adresse(u"-4.05%2C9.70"_s);
        QTest::newRow("entiers, signe plus") << u"+7,13"_s << adresse(u"%2B7%2C13"_s);
        QTest::newRow("bornes") << u"-90,180"_s << adresse(u"-90%2C180"_s);
        QTest::newRow("sans information") << u"Pas d'information disponible"_s << QString();
        QTest::newRow("vide") << QString() << QString();
        QTest::newRow("un seul nombre") << u"3.8667"_s << QString();
        QTest::newRow("virgules décimales") << u"3,8667, 11,5167"_s << QString();
        QTest::newRow("point-virgule") << u"3.8667; 11.5167"_s << QString();
        QTest::newRow("trois parties") << u"1,2,3"_s << QString();
        QTest::newRow("partie vide") << u"3.8667,"_s << QString();
        QTest::newRow("mot") << u"nord,11.5"_s << QString();
        QTest::newRow("exposant") << u"1e1,11.5"_s << QString();
        QTest::newRow("NaN") << u"nan,11.5"_s << QString();
        QTest::newRow("latitude hors bornes") << u"90.5,11.5"_s << QString();
        QTest::newRow("longitude hors bornes") << u"3.8,-180.01"_s << QString();
        // Nothing but the two numbers reaches the address.
        QTest::newRow("paramètre glissé") << u"3.8&api=2,11.5"_s << QString();
    }
    void ouvrirCarteDansNavigateur() {
        QFETCH(QString, coordonnees);
        QFETCH(QString, url);
        attendre(carte::ouvrirCarteDansNavigateur(coordonnees));
        if (url.isEmpty()) {
            QVERIFY(_lanceur.appels().isEmpty());
            return;
        }
        QCOMPARE(_lanceur.appels().size(), 1);
        QCOMPARE(_lanceur.appels().at(0).methode, u"ouvrir"_s);
        QCOMPARE(_lanceur.appels().at(0).url, url);
        // In the system browser, outside the application.
        QCOMPARE(_lanceur.appels().at(0).mode, u"externe"_s);
    }

    // A launcher that refuses or fails shows nothing and raises nothing.
    void lanceurEnEchec_data() {
        QTest::addColumn<bool>("enPanne");
        QTest::newRow("refus") << false;
        QTest::newRow("panne") << true;
    }
    void lanceurEnEchec() {
        QFETCH(bool, enPanne);
        _lanceur.definirReponse(false);
        _lanceur.definirEnPanne(enPanne);
        attendre(carte::ouvrirCarteDansNavigateur(u"3.8667, 11.5167"_s));
        QCOMPARE(_lanceur.appels().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCarte)
#include "test_carte.moc"
