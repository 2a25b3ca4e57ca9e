// The dates and counted texts of the prescription screens: the numeric date of each
// language in local time, with and without the time, the round labels and the word for
// dispensed lines by each language's plural rule.

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_textes.h"

#include <QTest>
#include <QTimeZone>
#include <ctime>

using namespace Qt::StringLiterals;

class TestOrdTextes final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // A zone without daylight saving and a half-hour offset: local time shows.
        qputenv("TZ", "Asia/Kolkata");
        tzset();
    }

    void dates_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("dateHeure");
        QTest::newRow("fr") << u"fr"_s << u"05/03/2026"_s << u"05/03/2026 00:15"_s;
        QTest::newRow("en") << u"en"_s << u"3/5/2026"_s << u"3/5/2026 00:15"_s;
        QTest::newRow("de") << u"de"_s << u"5.3.2026"_s << u"5.3.2026 00:15"_s;
    }
    void dates() {
        QFETCH(QString, langue);
        const S& s = l10n::lookupS(langue);
        // 18:45 UTC on the 4th is 00:15 on the 5th in Kolkata.
        const QDateTime instant(QDate(2026, 3, 4), QTime(18, 45), Qt::UTC);
        QTEST(ord_textes::date(s, instant), "date");
        QTEST(ord_textes::date(s, instant, true), "dateHeure");
        // Afternoon hours on 24 hours, whatever the language.
        const QDateTime apresMidi(QDate(2026, 11, 20), QTime(9, 5), Qt::UTC);
        QVERIFY(ord_textes::date(s, apresMidi, true).endsWith(u" 14:35"_s));
        QVERIFY(ord_textes::date(s, QDateTime()).isEmpty());
    }

    void libellesTour() {
        const S& fr = l10n::lookupS(u"fr");
        const S& en = l10n::lookupS(u"en");
        const S& de = l10n::lookupS(u"de");
        QCOMPARE(libelleTour(fr, 0, 2), u"Première délivrance"_s);
        QCOMPARE(libelleTour(en, 0, 0), u"First dispensing"_s);
        QCOMPARE(libelleTour(de, 0, 3), u"Erste Abgabe"_s);
        QCOMPARE(libelleTour(fr, 1, 2), u"Renouvellement 1 sur 2"_s);
        QCOMPARE(libelleTour(en, 12, 12), u"Refill 12 of 12"_s);
        QCOMPARE(libelleTour(de, 2, 3), u"Wiederholung 2 von 3"_s);
    }

    void lignes_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QList<int>>("numeros");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("fr 1") << u"fr"_s << QList<int>{3} << u"Ligne 3"_s;
        QTest::newRow("fr 2") << u"fr"_s << QList<int>{1, 3} << u"Lignes 1, 3"_s;
        QTest::newRow("en 1") << u"en"_s << QList<int>{1} << u"Line 1"_s;
        QTest::newRow("en 3") << u"en"_s << QList<int>{1, 2, 4} << u"Lines 1, 2, 4"_s;
        QTest::newRow("de 1") << u"de"_s << QList<int>{2} << u"Zeile 2"_s;
        QTest::newRow("de 2") << u"de"_s << QList<int>{2, 1} << u"Zeilen 2, 1"_s;
        QTest::newRow("sans ligne") << u"fr"_s << QList<int>{} << QString();
    }
    void lignes() {
        QFETCH(QString, langue);
        QFETCH(QList<int>, numeros);
        QTEST(ord_textes::lignes(l10n::lookupS(langue), numeros), "attendu");
    }

    void singulier() {
        // French takes the singular for 0 and 1; English and German for 1 only.
        const S& fr = l10n::lookupS(u"fr");
        const S& en = l10n::lookupS(u"en");
        const S& de = l10n::lookupS(u"de");
        QVERIFY(ord_textes::singulier(fr, 0) && ord_textes::singulier(fr, 1));
        QVERIFY(!ord_textes::singulier(fr, 2));
        QVERIFY(!ord_textes::singulier(en, 0) && ord_textes::singulier(en, 1));
        QVERIFY(!ord_textes::singulier(de, 0) && ord_textes::singulier(de, 1));
        QVERIFY(!ord_textes::singulier(de, 2));
    }
};

QTEST_GUILESS_MAIN(TestOrdTextes)
#include "test_ord_textes.moc"
