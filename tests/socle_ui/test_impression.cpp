// The module's printing over the printing channel: the bytes and the job's name it sends,
// and what it makes of the answers.

#include "attendre.h"
#include "faux_impression.h"
#include "noyau/client_canal.h"
#include "socle_ui/impression.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestImpression final : public QObject {
    Q_OBJECT

    FauxImpression _impression;

private Q_SLOTS:
    void init() {
        _impression.vider();
        _impression.definirErreur({});
        _impression.definirReponse(true);
        _impression.definirPeutImprimer(true);
    }

    void imprimer() {
        // Any bytes travel unchanged, zeros and high bytes included.
        const QByteArray pdf("%PDF-1.4\n\0\xff\xfe binaire", 20);
        QVERIFY(attendre(impression::imprimer(pdf, u"ordonnance_é1"_s)));
        QCOMPARE(_impression.appels().size(), 1);
        QCOMPARE(_impression.appels().first().methode, u"imprimer"_s);
        QCOMPARE(_impression.appels().first().pdf, pdf);
        QCOMPARE(_impression.appels().first().nom, u"ordonnance_é1"_s);

        _impression.definirReponse(false);
        QVERIFY(!attendre(impression::imprimer(pdf, u"x"_s))); // cancelled
    }

    void peutImprimer() {
        QVERIFY(attendre(impression::peutImprimer()));
        _impression.definirPeutImprimer(false);
        QVERIFY(!attendre(impression::peutImprimer()));
    }

    void echec() {
        _impression.definirErreur(u"pdf_illisible"_s);
        try {
            attendre(impression::imprimer("x", u"x"_s));
            QFAIL("no error");
        } catch (const socle::ErreurCanal& erreur) {
            QCOMPARE(erreur.code(), u"pdf_illisible"_s);
        }
    }
};

QTEST_MAIN(TestImpression)
#include "test_impression.moc"
