/*
 * Checks the texts in three languages: counted messages with their zero, singular and plural
 * forms, the lookup of an S from a locale's name or a QLocale, and the choice among three given
 * texts. Two global states are at play, the current S set by S::definirCourant and Qt's default
 * locale, and the tests show which of them each function follows. Both are put back after each
 * test, so the order of the tests does not matter. Most tests are tables whose _data function
 * supplies the rows.
 */
#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "noyau/textes.h"

#include <QLocale>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// A class the application does not know: choisir() treats it as German.
class SAutre final : public S {
public:
    // Carries the name "fr" although choisir() is expected to give German for it, which shows that
    // the class decides and not the name.
    SAutre() : S(u"fr"_s) {}
    // Overridden just to make the class concrete; the tests do not call the two counts on it.
    QString nombrePharmacies(qint64) const override { return {}; }
    QString nombreEtablissements(qint64) const override { return {}; }
};

// The column that tells messagesComptes which of the two count methods to call.
enum class Message { Pharmacies, Etablissements };

// Which of SFr, SEn, SDe an S is, or "autre".
QString classe(const S& s) {
    if (dynamic_cast<const SFr*>(&s) != nullptr)
        return u"SFr"_s;
    if (dynamic_cast<const SEn*>(&s) != nullptr)
        return u"SEn"_s;
    if (dynamic_cast<const SDe*>(&s) != nullptr)
        return u"SDe"_s;
    return u"autre"_s;
}

} // namespace

class TestL10n final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls init and cleanup around each row of a table too, so a row starts from the same
    // default locale as the one before it.
    void init() { _localeAvant = QLocale(); }
    void cleanup() {
        QLocale::setDefault(_localeAvant);
        // Runs after a failed test as well, so a language left by one test does not reach the
        // next.
        S::definirCourant(u"fr");
    }

    void messagesComptes_data();
    void messagesComptes();
    void comptesIgnorentLaLocaleDeFormat();

    void lookupS_data();
    void lookupS();
    void lookupSRefuseUneLangueInconnue_data();
    void lookupSRefuseUneLangueInconnue();

    void choisirSelonLaClasse();
    void courantSuitDefinirCourant();

    void sCourant_data();
    void sCourant();

private:
    QLocale _localeAvant;
};

void TestL10n::messagesComptes_data() {
    QTest::addColumn<QString>("langue");
    QTest::addColumn<Message>("message");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("attendu");

    // Adds a row named after its own input, such as "fr pharmacies 1000", so that a failure says
    // which count went wrong.
    const auto ligne = [](const char* langue, Message message, qint64 n, const QString& attendu) {
        const char* nom = message == Message::Pharmacies ? "pharmacies" : "etablissements";
        QTest::addRow("%s %s %lld", langue, nom, static_cast<long long>(n))
            << QString::fromLatin1(langue) << message << n << attendu;
    };
    const Message ph = Message::Pharmacies;
    const Message et = Message::Etablissements;

    // Zero has its own wording in each language and does not print a digit.
    ligne("fr", ph, 0, u"Aucune pharmacie"_s);
    ligne("fr", ph, 1, u"1 pharmacie"_s);
    ligne("fr", ph, 2, u"2 pharmacies"_s);
    ligne("fr", ph, 12, u"12 pharmacies"_s);
    ligne("fr", ph, 1000, u"1000 pharmacies"_s);
    // Just 1 takes the singular; -1 goes with the plural.
    ligne("fr", ph, -1, u"-1 pharmacies"_s);
    ligne("fr", et, 0, u"Aucun établissement"_s);
    ligne("fr", et, 1, u"1 établissement"_s);
    ligne("fr", et, 2, u"2 établissements"_s);
    ligne("fr", et, 12, u"12 établissements"_s);
    // Four digits and still no separator, in French as in the other languages.
    ligne("fr", et, 1000, u"1000 établissements"_s);

    ligne("en", ph, 0, u"No pharmacies"_s);
    ligne("en", ph, 1, u"1 pharmacy"_s);
    ligne("en", ph, 2, u"2 pharmacies"_s);
    ligne("en", ph, 12, u"12 pharmacies"_s);
    ligne("en", ph, 1000, u"1000 pharmacies"_s);
    ligne("en", et, 0, u"No facilities"_s);
    ligne("en", et, 1, u"1 facility"_s);
    ligne("en", et, 2, u"2 facilities"_s);
    ligne("en", et, 12, u"12 facilities"_s);
    ligne("en", et, 1000, u"1000 facilities"_s);
    ligne("en", et, -25, u"-25 facilities"_s);

    ligne("de", ph, 0, u"Keine Apotheken"_s);
    ligne("de", ph, 1, u"1 Apotheke"_s);
    ligne("de", ph, 2, u"2 Apotheken"_s);
    ligne("de", ph, 12, u"12 Apotheken"_s);
    ligne("de", ph, 1000, u"1000 Apotheken"_s);
    // Beyond 32 bits: a count narrowed to int on its way would print another number.
    ligne("de", ph, 5'000'000'000, u"5000000000 Apotheken"_s);
    ligne("de", et, 0, u"Keine Einrichtungen"_s);
    ligne("de", et, 1, u"1 Einrichtung"_s);
    ligne("de", et, 2, u"2 Einrichtungen"_s);
    ligne("de", et, 12, u"12 Einrichtungen"_s);
    ligne("de", et, 1000, u"1000 Einrichtungen"_s);
}

void TestL10n::messagesComptes() {
    QFETCH(QString, langue);
    QFETCH(Message, message);
    QFETCH(qint64, n);
    QFETCH(QString, attendu);

    const S& s = l10n::lookupS(langue);
    // The name is checked first, so that a wrong language is not mistaken for a wrong plural.
    QCOMPARE(s.nomLocale(), langue);
    QCOMPARE(message == Message::Pharmacies ? s.nombrePharmacies(n) : s.nombreEtablissements(n),
             attendu);
}

// A default locale that groups digits must not creep into the counts.
void TestL10n::comptesIgnorentLaLocaleDeFormat() {
    // This locale would write 1.234.567 and en_US 1,234,567. The expected texts have bare digits
    // under both.
    QLocale::setDefault(QLocale(u"de_DE"_s));
    QCOMPARE(l10n::lookupS(u"de").nombrePharmacies(1234567), u"1234567 Apotheken"_s);
    QLocale::setDefault(QLocale(u"en_US"_s));
    QCOMPARE(l10n::lookupS(u"en").nombreEtablissements(1234567), u"1234567 facilities"_s);
}

// The region is dropped, the separator may be "_" or "-", and case does not count: "DE-at" gives
// "de". The three-letter code "deu" leads to German as well.
void TestL10n::lookupS_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("nomAttendu");
    QTest::addColumn<QString>("classeAttendue");

    QTest::newRow("fr") << u"fr"_s << u"fr"_s << u"SFr"_s;
    QTest::newRow("en") << u"en"_s << u"en"_s << u"SEn"_s;
    QTest::newRow("de") << u"de"_s << u"de"_s << u"SDe"_s;
    QTest::newRow("de_AT") << u"de_AT"_s << u"de"_s << u"SDe"_s;
    QTest::newRow("en-GB") << u"en-GB"_s << u"en"_s << u"SEn"_s;
    QTest::newRow("fr_CA") << u"fr_CA"_s << u"fr"_s << u"SFr"_s;
    QTest::newRow("DE-at") << u"DE-at"_s << u"de"_s << u"SDe"_s;
    QTest::newRow("deu") << u"deu"_s << u"de"_s << u"SDe"_s;
}

void TestL10n::lookupS() {
    QFETCH(QString, locale);
    QFETCH(QString, nomAttendu);
    QFETCH(QString, classeAttendue);

    QVERIFY(l10n::estSupportee(locale));
    QVERIFY(l10n::estSupportee(QLocale(locale)));

    const S& parTexte = l10n::lookupS(locale);
    QCOMPARE(classe(parTexte), classeAttendue);
    QCOMPARE(parTexte.nomLocale(), nomAttendu);

    // The same row through a QLocale, which normalises the name before the lookup sees it; both
    // ways must agree.
    const S& parLocale = l10n::lookupS(QLocale(locale));
    QCOMPARE(classe(parLocale), classeAttendue);
    QCOMPARE(parLocale.nomLocale(), nomAttendu);
}

void TestL10n::lookupSRefuseUneLangueInconnue_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("it") << u"it"_s;
    QTest::newRow("es_ES") << u"es_ES"_s;
    QTest::newRow("vide") << QString();
}

void TestL10n::lookupSRefuseUneLangueInconnue() {
    QFETCH(QString, locale);

    QVERIFY(!l10n::estSupportee(locale));
    // Written out rather than left to the macro because the exception itself is inspected. An
    // exception of another type is not caught here and fails the test.
    try {
        (void)l10n::lookupS(locale);
        QFAIL("lookupS should have thrown");
    } catch (const l10n::LocaleNonSupportee& erreur) {
        // The exception keeps the name as it was asked for: "es_ES", not "es".
        QCOMPARE(erreur.locale(), locale);
        // The message quotes the refused name, so the empty row looks for two quotes in a row.
        QVERIFY2(QString::fromUtf8(erreur.what()).contains(u'"' + locale + u'"'), erreur.what());
    }

    // Through a QLocale too, and as the standard exception type callers may catch.
    if (!locale.isEmpty()) {
        QVERIFY(!l10n::estSupportee(QLocale(locale)));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, (void)l10n::lookupS(QLocale(locale)));
    }
}

void TestL10n::choisirSelonLaClasse() {
    const SFr fr;
    const SEn en;
    const SDe de;
    const SAutre autre;

    // The first pair spells out its type so that the compiler can work out the list's type.
    // Pointers are used because the four objects have different classes.
    for (const auto& [s, attendu] : {std::pair<const S*, QString>{&fr, u"Bonjour"_s},
                                     {&en, u"Hello"_s},
                                     {&de, u"Hallo"_s},
                                     {&autre, u"Hallo"_s}}) {
        // Once with QString arguments and once with plain UTF-16 literals, as callers may pass
        // either.
        QCOMPARE(s->choisir(u"Bonjour"_s, u"Hello"_s, u"Hallo"_s), attendu);
        QCOMPARE(s->choisir(u"Bonjour", u"Hello", u"Hallo"), attendu);
    }
}

void TestL10n::courantSuitDefinirCourant() {
    QWidget vue;

    S::definirCourant(u"en_US");
    QCOMPARE(classe(S::courant()), u"SEn"_s);
    // The framework's own texts follow.
    QCOMPARE(socle::textes::choisir(u"Annuler", u"Cancel", u"Abbrechen"), u"Cancel"_s);
    // Addresses are compared, not texts: of() gives the current S itself, for a widget as for
    // null.
    QCOMPARE(&S::of(&vue), &S::courant());
    QCOMPARE(&S::of(nullptr), &S::courant());

    S::definirCourant(QLocale(u"de_AT"_s));
    // The widget was made before the change, so of() reads the current S when called and keeps
    // nothing per widget.
    QCOMPARE(classe(S::of(&vue)), u"SDe"_s);

    // A refused language leaves the current S as it was.
    QVERIFY_THROWS_EXCEPTION(l10n::LocaleNonSupportee, S::definirCourant(u"it"));
    QCOMPARE(classe(S::courant()), u"SDe"_s);

    // Each language has one S for the whole run.
    S::definirCourant(u"fr");
    // "fr" and "fr_FR" lead to the same object, so a reference to an S can be kept across language
    // changes.
    QCOMPARE(&S::courant(), &l10n::lookupS(u"fr_FR"));
}

void TestL10n::sCourant_data() {
    QTest::addColumn<QLocale>("localeDefaut");
    QTest::addColumn<QString>("langueAttendue");
    QTest::addColumn<QString>("classeAttendue");

    QTest::newRow("en") << QLocale(u"en"_s) << u"en"_s << u"SEn"_s;
    QTest::newRow("de_AT") << QLocale(u"de_AT"_s) << u"de"_s << u"SDe"_s;
    QTest::newRow("fr") << QLocale(u"fr"_s) << u"fr"_s << u"SFr"_s;
    // The two results part here: langueActuelle reports "it" as it stands, while sCourant falls
    // back to French.
    QTest::newRow("it") << QLocale(u"it"_s) << u"it"_s << u"SFr"_s;
    // The C locale is reported as "c", in lower case, and gets French too.
    QTest::newRow("C") << QLocale::c() << u"c"_s << u"SFr"_s;
}

void TestL10n::sCourant() {
    QFETCH(QLocale, localeDefaut);
    QFETCH(QString, langueAttendue);
    QFETCH(QString, classeAttendue);

    // The current S of the texts is not what sCourant follows.
    S::definirCourant(u"de");
    QLocale::setDefault(localeDefaut);

    QCOMPARE(traduction::langueActuelle(), langueAttendue);
    QCOMPARE(classe(traduction::sCourant()), classeAttendue);
}

QTEST_MAIN(TestL10n)
#include "test_l10n.moc"
