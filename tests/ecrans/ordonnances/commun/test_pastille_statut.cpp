// The status chip's text and colours by status and language, and the patient line.

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ordonnance.h"
#include "ecrans/ordonnances/commun/pastille_statut.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks two things in French, English and German: the status chip, and the one-line summary of a
// patient's age, weight and sex. The language is a setting shared by the whole program, so a data
// row names the language it needs and the test function applies it before any text is built. The
// cleanup then puts French back, and changeDeLangue, which expects a French chip at its start,
// relies on that after the rows of pastille.
class TestPastilleStatut final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { S::definirCourant(u"fr"); }

    void pastille_data() {
        QTest::addColumn<QString>("statut");
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("fond");
        QTest::addColumn<QString>("couleur");
        // The colours are looked up as text in the style sheet and the search is case-sensitive,
        // so the hexadecimal digits must keep the upper case the chip writes.
        QTest::newRow("valide fr")
            << u"valide"_s << u"fr"_s << u"Valide"_s << u"#E5F4E4"_s << u"#1E5E2A"_s;
        QTest::newRow("partielle de") << u"partielle"_s << u"de"_s << u"Teilweise abgegeben"_s
                                      << u"#F9EEDA"_s << u"#7A4D00"_s;
        QTest::newRow("delivree en")
            << u"delivree"_s << u"en"_s << u"Dispensed"_s << u"#ECEFF1"_s << u"#37474F"_s;
        QTest::newRow("annulee fr")
            << u"annulee"_s << u"fr"_s << u"Annulée"_s << u"#FBEBEB"_s << u"#8C1D18"_s;
        QTest::newRow("expiree de")
            << u"expiree"_s << u"de"_s << u"Abgelaufen"_s << u"#FBEBEB"_s << u"#8C1D18"_s;
        // An unknown status shows as it stands, never as markup.
        QTest::newRow("inconnu") << u"<b>suspendue</b>"_s << u"en"_s << u"<b>suspendue</b>"_s
                                 << u"#ECEFF1"_s << u"#37474F"_s;
    }
    void pastille() {
        QFETCH(QString, statut);
        QFETCH(QString, langue);
        QFETCH(QString, fond);
        QFETCH(QString, couleur);
        S::definirCourant(langue);
        PastilleStatut pastille(statut);
        // QTEST reads the "texte" column of the current row by itself, which is why that column
        // has no QFETCH above.
        QTEST(pastille.text(), "texte");
        // Under Qt::AutoText the tags of the "inconnu" row could be rendered as bold. The text
        // comparison can't show this, since text() returns the raw string either way.
        QCOMPARE(pastille.textFormat(), Qt::PlainText);
        QVERIFY(pastille.styleSheet().contains(u"background: " + fond));
        QVERIFY(pastille.styleSheet().contains(u"color: " + couleur));
    }

    void changeDeLangue() {
        PastilleStatut pastille(u"valide"_s);
        QCOMPARE(pastille.text(), u"Valide"_s);
        S::definirCourant(u"en");
        QEvent evenement(QEvent::LanguageChange);
        // sendEvent delivers before it returns, so the new text can be compared on the next line,
        // and the event may live on the stack.
        QCoreApplication::sendEvent(&pastille, &evenement);
        QCOMPARE(pastille.text(), u"Valid"_s);
    }

    void patient_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("ligne");
        // Without an age the line is empty, even though this patient has a weight and a sex.
        QTest::newRow("sans âge") << u"fr"_s << uR"({"nom":"A","poids_kg":12,"sexe":"F"})"_s
                                  << QString();
        QTest::newRow("1 an") << u"fr"_s << uR"({"age":1,"age_unite":"ans"})"_s << u"1 an"_s;
        // A missing age_unite counts as years.
        QTest::newRow("1 year") << u"en"_s << uR"({"age":1})"_s << u"1 year"_s;
        QTest::newRow("1 Jahr") << u"de"_s << uR"({"age":1})"_s << u"1 Jahr"_s;
        QTest::newRow("0 ans") << u"fr"_s << uR"({"age":0})"_s << u"0 ans"_s;
        QTest::newRow("0 years") << u"en"_s << uR"({"age":0})"_s << u"0 years"_s;
        QTest::newRow("0 Jahre") << u"de"_s << uR"({"age":0})"_s << u"0 Jahre"_s;
        QTest::newRow("5 mois") << u"fr"_s << uR"({"age":5,"age_unite":"mois"})"_s << u"5 mois"_s;
        QTest::newRow("1 month") << u"en"_s << uR"({"age":1,"age_unite":"mois"})"_s << u"1 month"_s;
        QTest::newRow("3 Monate") << u"de"_s << uR"({"age":3,"age_unite":"mois"})"_s
                                  << u"3 Monate"_s;
        QTest::newRow("12,5 kg") << u"fr"_s << uR"({"age":4,"poids_kg":12.5})"_s
                                 << u"4 ans · 12,5 kg"_s;
        QTest::newRow("12,5 kg de")
            << u"de"_s << uR"({"age":4,"poids_kg":12.5})"_s << u"4 Jahre · 12,5 kg"_s;
        QTest::newRow("12 kg") << u"en"_s << uR"({"age":4,"poids_kg":12})"_s
                               << u"4 years · 12 kg"_s;
        // Weights are rounded to two decimals with no thousands separator: 1234.567 gives 1234.57,
        // while 12 in the row above gets no decimals.
        QTest::newRow("two decimals")
            << u"en"_s << uR"({"age":4,"poids_kg":1234.567})"_s << u"4 years · 1234.57 kg"_s;
        QTest::newRow("girl") << u"en"_s << uR"({"age":3,"poids_kg":14.2,"sexe":"F"})"_s
                              << u"3 years · 14.2 kg · F"_s;
    }
    void patient() {
        QFETCH(QString, langue);
        QFETCH(QString, json);
        S::definirCourant(langue);
        const auto patient =
            PatientOrdonnance::fromJson(nlohmann::ordered_json::parse(json.toStdString()));
        QTEST(agePatient(nullptr, patient), "ligne");
    }
};

QTEST_MAIN(TestPastilleStatut)
#include "test_pastille_statut.moc"
