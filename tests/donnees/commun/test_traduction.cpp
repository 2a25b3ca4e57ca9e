/*
 * Checks how traduction turns French reference texts and dates into what the user reads in French,
 * English, German or another language. A table function fills rows of locale, input and expected
 * text; the test function of the same name then runs once per row, makes the row's locale the
 * default and compares the result. The locale travels only through the process-wide default, so
 * each row saves it before and restores it after. The texts differ in how strictly they are
 * matched: some are trimmed, some are cut at commas, some must match to the letter. One test
 * without a table checks the size of the class dictionary.
 */
#include "donnees/commun/dictionnaire_classes.h"
#include "donnees/commun/traduction.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

// The locale column of each table is the default formatting locale the case runs under:
// traduction follows QLocale(), which init()/cleanup() save and restore.
class TestTraduction final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every row, not just once per test function, so what is saved is
    // the default in force before the row changes it.
    void init() { _localeAvant = QLocale(); }
    // Runs even when a QCOMPARE has failed and left the test function early, so a failing row
    // cannot pass its locale on to the next one.
    void cleanup() { QLocale::setDefault(_localeAvant); }

    // Qt Test pairs the slots by name: the one ending in _data supplies the rows of the other.
    // Rename both together, or the test runs without its table and QFETCH fails.
    void estSansInfo_data();
    void estSansInfo();

    void valeurAffichee_data();
    void valeurAffichee();

    void classeAffichee_data();
    void classeAffichee();
    void dictionnaireSansCleEnDouble();

    void categorieAffichee_data();
    void categorieAffichee();

    void regionAffichee_data();
    void regionAffichee();

    void dateAffichee_data();
    void dateAffichee();
    void dateAfficheeGardeLeJourDuMoment_data();
    void dateAfficheeGardeLeJourDuMoment();

    void dateTexteAffichee_data();
    void dateTexteAffichee();

private:
    QLocale _localeAvant;
};

namespace {

// U+00A0 counts as white space for QChar::isSpace but looks like a plain space in an editor, hence
// the explicit code point.
const QString nbsp = QString(QChar(0x00A0));

// Rows of the tables that take a language: locale, text, expected.
void colonnesTexte() {
    // QFETCH finds a column by this name and by its type at run time, so a change here must be
    // repeated in each test function that reads it.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
}

// Values are streamed in the order in which colonnesTexte declares the columns. Since the last two
// are both QString, swapping them would compile and turn the test round.
void ligne(const char* nom, const char* locale, const QString& texte, const QString& attendu) {
    QTest::newRow(nom) << QString::fromLatin1(locale) << texte << attendu;
}

} // namespace

// The whole text counts once trimmed, whatever its case: "  Pas d'Information  " becomes "Pas
// d'Information" and matches the short marker. A text that merely contains or begins with a marker
// is a real value.
void TestTraduction::estSansInfo_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("sansInfo");

    QTest::newRow("vide") << QString() << true;
    QTest::newRow("blancs") << u" \t\n "_s << true;
    QTest::newRow("espace insécable seul") << nbsp << true;
    QTest::newRow("court, casse et blancs") << u"  Pas d'Information  "_s << true;
    QTest::newRow("long en capitales") << u"PAS D'INFORMATION DISPONIBLE"_s << true;
    QTest::newRow("long entre insécables")
        << nbsp + u"Pas d'information disponible"_s + nbsp << true;
    // U+202F in front and U+2009 behind: trimming has to cover the Unicode spaces, not just the
    // ASCII ones.
    QTest::newRow("dièse entouré d'espaces fines") << u"\u202F#\u2009"_s << true;
    QTest::newRow("tiret") << u"-"_s << false;
    QTest::newRow("deux dièses") << u"##"_s << false;
    // One character beyond the long marker is enough to make it a value, so a match on the
    // beginning of the text would fail here.
    QTest::newRow("avec un point final") << u"Pas d'information disponible."_s << false;
    QTest::newRow("espace dans le marqueur") << u"Pas d' information"_s << false;
    QTest::newRow("valeur") << u"Douala"_s << false;
}

void TestTraduction::estSansInfo() {
    QFETCH(QString, texte);
    QFETCH(bool, sansInfo);
    QCOMPARE(traduction::estSansInfo(texte), sansInfo);
}

// Two outcomes: a text without information is replaced by the placeholder of the language, any
// other is trimmed and otherwise kept.
void TestTraduction::valeurAffichee_data() {
    colonnesTexte();
    ligne("fr dièse", "fr_FR", u"#"_s, u"Pas d'information disponible"_s);
    ligne("en dièse", "en_GB", u"#"_s, u"No information available"_s);
    ligne("de dièse", "de_DE", u"#"_s, u"Keine Information verfügbar"_s);
    ligne("de vide", "de_DE", QString(), u"Keine Information verfügbar"_s);
    ligne("en marqueur court", "en_US", u" pas d'information "_s, u"No information available"_s);
    // Other languages show the French texts (sCourant falls back to French).
    ligne("it dièse", "it_IT", u"#"_s, u"Pas d'information disponible"_s);
    ligne("fr valeur entourée de blancs", "fr_FR", u" Douala "_s, u"Douala"_s);
    ligne("en valeur entre insécables", "en_GB", nbsp + u"Douala\u2003"_s, u"Douala"_s);
    // "1.234" would read as a grouped number in German; the text must come through without being
    // parsed or reformatted.
    ligne("de valeur gardée", "de_DE", u"Rue 1.234"_s, u"Rue 1.234"_s);
}

// The default has to be set before the call, because valeurAffichee takes no locale and follows
// QLocale() at that moment.
void TestTraduction::valeurAffichee() {
    QFETCH(QString, locale);
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(traduction::valeurAffichee(texte), attendu);
}

// The expected path is to cut at the commas, trim each part, drop the empty ones, look up the rest
// one by one and join them with a comma and one space. "Non classifié" alone and a blank text are
// handled apart.
void TestTraduction::classeAffichee_data() {
    colonnesTexte();

    // Several classes: white space around the commas goes, whatever its kind.
    ligne("fr liste", "fr_FR", u"Antibiotique ,  Macrolide"_s, u"Antibiotique, Macrolide"_s);
    ligne("en liste", "en_GB", u"Antibiotique ,  Macrolide"_s, u"Antibiotic, Macrolide"_s);
    ligne("de liste", "de_DE", u"Antibiotique ,  Macrolide"_s, u"Antibiotikum, Makrolid"_s);
    ligne("fr liste insécable", "fr_FR", u"Antibiotique\u00A0,\u00A0Macrolide"_s,
          u"Antibiotique, Macrolide"_s);
    ligne("en liste insécable", "en_GB", nbsp + u"Antibiotique\u00A0,\u202FMacrolide\t"_s,
          u"Antibiotic, Macrolide"_s);
    // Five commas give six parts, four of them empty once trimmed; only "Antibiotique" and "Zinc"
    // are left to translate and join.
    ligne("en parties vides", "en_GB", u", Antibiotique,, ,Zinc,"_s, u"Antibiotic, Zinc"_s);
    // Not blank as a whole, so it is cut like a list; no part survives and the result is empty. A
    // text of blanks alone comes back unchanged instead.
    ligne("en virgules seules", "en_GB", u" , , "_s, QString());
    ligne("fr sans virgule", "fr_FR", u"  Antibiotique "_s, u"Antibiotique"_s);

    // Parts the dictionary does not hold stay French; keys match exactly.
    ligne("en partie inconnue", "en_GB", u"Antibiotique, Inconnu"_s, u"Antibiotic, Inconnu"_s);
    ligne("en casse non listée", "en_GB", u"antibiotique"_s, u"antibiotique"_s);
    // Lower case works here because the dictionary has a row for this very spelling, not because
    // case is ignored: "antibiotique" above has none and stays French.
    ligne("de casse listée", "de_DE", u"antianémique"_s, u"Antianämikum"_s);
    ligne("en casse listée", "en_GB", u"antianémique"_s, u"Antianaemic agent"_s);
    // This key holds the curly apostrophe U+2019, and the next row shows that the straight one
    // finds nothing. An editor that normalises quotes would break the pair.
    ligne("en apostrophe typographique", "en_GB", u"Agent stimulant l’érythropoïèse"_s,
          u"Erythropoiesis-stimulating agent"_s);
    ligne("en apostrophe droite non listée", "en_GB", u"Agent stimulant l'érythropoïèse"_s,
          u"Agent stimulant l'érythropoïèse"_s);
    ligne("de accents absents", "de_DE", u"Antiemetique"_s, u"Antiemetique"_s);

    // Rows of the dictionary, shared pairs and spelling variants included.
    ligne("en capitales", "en_GB", u"ADRENERGIQUES ET DOPAMINERGIQUES"_s,
          u"Adrenergic and dopaminergic agents"_s);
    ligne("de variante de la même classe", "de_DE", u"Agents adrénergiques et dopaminergiques"_s,
          u"Adrenerge und dopaminerge Mittel"_s);
    ligne("en faute de frappe", "en_GB", u"Amtiémétique"_s, u"Antiemetic"_s);
    ligne("de faute de frappe", "de_DE", u"Vasoconstricteu"_s, u"Vasokonstriktor"_s);
    ligne("de tréma", "de_DE", u"Antihémorroïdaire"_s, u"Hämorrhoidalmittel"_s);
    ligne("de sans tréma", "de_DE", u"Antihémorroidaire"_s, u"Hämorrhoidalmittel"_s);
    ligne("en parenthèses", "en_GB", u"(S = organe des sens)"_s, u"(S = sensory organs)"_s);
    ligne("de association", "de_DE", u"Aminopénicilline + Inhibiteur de bêtalactamase"_s,
          u"Aminopenicillin + Betalaktamase-Hemmer"_s);
    ligne("en AINS", "en_GB", u"Anti-inflammatoire non stéroïdien (AINS)"_s,
          u"Non-steroidal anti-inflammatory drug (NSAID)"_s);
    ligne("de ARA2", "de_DE", u"Antagoniste des récepteurs de l'angiotensine 2 (ARA2)"_s,
          u"Angiotensin-II-Rezeptorblocker (Sartan)"_s);
    ligne("en code ATC", "en_GB", u"Code ATC : R06AD07"_s, u"ATC code: R06AD07"_s);
    ligne("de code ATC", "de_DE", u"V07AB: SOLVANTS ET PRODUITS DE DILUTION"_s,
          u"V07AB: Lösungs- und Verdünnungsmittel"_s);
    ligne("en C3G", "en_GB", u"Céphalosporine de 3ème génération (C3G)"_s,
          u"Third-generation cephalosporin"_s);
    ligne("de triple n", "de_DE", u"Décongestionnnant nasal"_s, u"Nasales Dekongestivum"_s);
    // The result is the dictionary's text as written; the capital does not follow the case of the
    // key.
    ligne("en minuscule initiale", "en_GB", u"électrolytes"_s, u"Electrolytes"_s);
    ligne("de insuline", "de_DE", u"Insuline d'action lente"_s, u"Lang wirkendes Insulin"_s);
    ligne("de zinc", "de_DE", u"Zinc"_s, u"Zink"_s);
    // The dictionary row of the placeholder is plural in German, unlike valeurAffichee.
    ligne("de marqueur du dictionnaire", "de_DE", u"Pas d'information disponible"_s,
          u"Keine Informationen verfügbar"_s);
    ligne("en marqueur du dictionnaire", "en_GB", u"Pas d'information disponible"_s,
          u"No information available"_s);
    // French goes through the same cutting and joining but keeps its words.
    ligne("fr reste français", "fr_FR", u"Zinc, Acide folique"_s, u"Zinc, Acide folique"_s);
    ligne("en clé la plus longue", "en_GB",
          u"SANG ET ORGANES HEMATOPOÏETIQUES/SUBSTITUTS DU SANG ET SOLUTIONS DE PERFUSION/"
          u"ADDITIFS POUR SOLUTIONS INTRAVEINEUSES/SOLUTIONS D’ELECTROLYTES/BICARBONATE DE "
          u"SODIUM"_s,
          u"Blood and blood-forming organs/Blood substitutes and perfusion solutions/"
          u"Intravenous solution additives/Electrolyte solutions/Sodium bicarbonate"_s);

    // Any language but French and German takes the English names.
    ligne("it anglais", "it_IT", u"Antibiotique, Zinc"_s, u"Antibiotic, Zinc"_s);
    // Only the language of the locale decides; the territory, Austria here, changes nothing.
    ligne("de autrichien", "de_AT", u"Antibiotique"_s, u"Antibiotikum"_s);
    ligne("fr belge", "fr_BE", u"Antibiotique"_s, u"Antibiotique"_s);

    // "Non classifié" alone, trimmed.
    ligne("fr non classifié", "fr_FR", u"Non classifié"_s, u"Non classifié"_s);
    ligne("en non classifié", "en_GB", u"Non classifié"_s, u"Unclassified"_s);
    ligne("de non classifié entouré de blancs", "de_DE", u" Non classifié "_s,
          u"Nicht klassifiziert"_s);
    ligne("de non classifié entre insécables", "de_DE", nbsp + u"Non classifié"_s + nbsp,
          u"Nicht klassifiziert"_s);
    // Italian keeps this text French, although it shows the classes of the dictionary in English.
    ligne("it non classifié", "it_IT", u"Non classifié"_s, u"Non classifié"_s);
    // Inside a list it is an ordinary part that the dictionary does not hold, so it stays French
    // while its neighbour is translated.
    ligne("en non classifié dans une liste", "en_GB", u"Non classifié, Antibiotique"_s,
          u"Non classifié, Antibiotic"_s);

    // Empty once trimmed: given back as it is.
    ligne("en vide", "en_GB", QString(), QString());
    ligne("de blancs", "de_DE", u"  "_s, u"  "_s);
    ligne("en insécable", "en_GB", nbsp, nbsp);
}

void TestTraduction::classeAffichee() {
    QFETCH(QString, locale);
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(traduction::classeAffichee(texte), attendu);
}

// Adding or removing a class means changing the expected count as well.
void TestTraduction::dictionnaireSansCleEnDouble() {
    // Each of the 374 class texts of the base is a distinct key: a key written twice would
    // hide one of its two rows.
    QCOMPARE(dictionnaire_classes::taille(), 374);
    QVERIFY(dictionnaire_classes::chercher(u"") == nullptr);
}

// The whole text is the key, and a text that is not found comes back untouched, blanks included.
void TestTraduction::categorieAffichee_data() {
    colonnesTexte();
    ligne("fr", "fr_FR", u"Antibactériens"_s, u"Antibactériens"_s);
    ligne("en", "en_GB", u"Antibactériens"_s, u"Antibacterials"_s);
    ligne("de", "de_DE", u"Antibactériens"_s, u"Antibiotika"_s);
    ligne("en accents", "en_GB", u"Anesthésie et Réanimation"_s,
          u"Anaesthesia and intensive care"_s);
    ligne("de accents", "de_DE", u"Anesthésie et Réanimation"_s,
          u"Anästhesie und Intensivmedizin"_s);
    ligne("en pneumologie", "en_GB", u"Pneumologie et ORL"_s, u"Respiratory and ENT"_s);
    ligne("de autres", "de_DE", u"Autres"_s, u"Sonstige"_s);
    ligne("en autres", "en_GB", u"Autres"_s, u"Other"_s);
    ligne("it français", "it_IT", u"Autres"_s, u"Autres"_s);
    // Exact match only: no trimming, case counts.
    ligne("en blanc final", "en_GB", u"Dermatologie "_s, u"Dermatologie "_s);
    ligne("de blanc final", "de_DE", u"Antiviraux "_s, u"Antiviraux "_s);
    ligne("en minuscules", "en_GB", u"antibactériens"_s, u"antibactériens"_s);
    ligne("de inconnue", "de_DE", u"Diverses"_s, u"Diverses"_s);
}

void TestTraduction::categorieAffichee() {
    QFETCH(QString, locale);
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(traduction::categorieAffichee(texte), attendu);
}

// The English rows go through ten region names, including Centre and Littoral, which read the same
// in both languages. German and the other languages keep the French names.
void TestTraduction::regionAffichee_data() {
    colonnesTexte();
    ligne("en Adamaoua", "en_GB", u"Adamaoua"_s, u"Adamawa"_s);
    ligne("en Centre", "en_GB", u"Centre"_s, u"Centre"_s);
    ligne("en Est", "en_GB", u"Est"_s, u"East"_s);
    ligne("en Extrême-Nord", "en_GB", u"Extrême-Nord"_s, u"Far North"_s);
    ligne("en Littoral", "en_GB", u"Littoral"_s, u"Littoral"_s);
    ligne("en Nord", "en_GB", u"Nord"_s, u"North"_s);
    ligne("en Nord-Ouest", "en_GB", u"Nord-Ouest"_s, u"North-West"_s);
    ligne("en Ouest", "en_GB", u"Ouest"_s, u"West"_s);
    ligne("en Sud", "en_GB", u"Sud"_s, u"South"_s);
    ligne("en Sud-Ouest", "en_GB", u"Sud-Ouest"_s, u"South-West"_s);
    ligne("de Nord-Ouest", "de_DE", u"Nord-Ouest"_s, u"Nord-Ouest"_s);
    ligne("fr Extrême-Nord", "fr_FR", u"Extrême-Nord"_s, u"Extrême-Nord"_s);
    // A known name is trimmed; an unknown one is given back as written.
    ligne("en blancs", "en_GB", u" Sud "_s, u"South"_s);
    // German does not translate the name but still trims it, since trimming depends on the name
    // being known and not on the language.
    ligne("de blancs", "de_DE", u" Sud "_s, u"Sud"_s);
    ligne("fr blancs", "fr_FR", u"\tOuest\n"_s, u"Ouest"_s);
    ligne("en insécables", "en_GB", nbsp + u"Est"_s + nbsp, u"East"_s);
    // Being unknown, it keeps its blanks, where valeurAffichee would trim the same text.
    ligne("en inconnue", "en_GB", u" Douala "_s, u" Douala "_s);
    ligne("en casse", "en_GB", u"nord"_s, u"nord"_s);
    ligne("it français", "it_IT", u"Sud-Ouest"_s, u"Sud-Ouest"_s);
}

void TestTraduction::regionAffichee() {
    QFETCH(QString, locale);
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(traduction::regionAffichee(texte), attendu);
}

// Day, month, year in every language; German takes dots and the others slashes, whatever the
// territory.
void TestTraduction::dateAffichee_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("attendu");

    const QDate mars(2024, 3, 5);
    QTest::newRow("fr") << u"fr_FR"_s << mars << u"05/03/2024"_s;
    QTest::newRow("en britannique") << u"en_GB"_s << mars << u"05/03/2024"_s;
    // Not the month-first American form.
    QTest::newRow("en américain") << u"en_US"_s << mars << u"05/03/2024"_s;
    QTest::newRow("de") << u"de_DE"_s << mars << u"05.03.2024"_s;
    QTest::newRow("de suisse") << u"de_CH"_s << mars << u"05.03.2024"_s;
    QTest::newRow("it") << u"it_IT"_s << mars << u"05/03/2024"_s;
    QTest::newRow("fr deux chiffres") << u"fr_FR"_s << QDate(2023, 12, 25) << u"25/12/2023"_s;
    // Day and month are padded to two digits, but a year below 1000 is not padded to four.
    QTest::newRow("de année courte") << u"de_DE"_s << QDate(987, 1, 9) << u"09.01.987"_s;
    // An invalid date gives an empty text rather than a placeholder.
    QTest::newRow("en invalide") << u"en_GB"_s << QDate() << QString();
}

void TestTraduction::dateAffichee() {
    QFETCH(QString, locale);
    QFETCH(QDate, date);
    QFETCH(QString, attendu);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(traduction::dateAffichee(date), attendu);
}

void TestTraduction::dateAfficheeGardeLeJourDuMoment_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("attendu");

    // Late on the 5th in UTC, early on the 5th fourteen hours ahead of UTC (4th in UTC): the
    // day shown is the moment's own, wherever the machine is.
    QTest::newRow("fr UTC") << u"fr_FR"_s << QDateTime(QDate(2024, 3, 5), QTime(23, 30), Qt::UTC)
                            << u"05/03/2024"_s;
    // 14 * 3600 is the offset in seconds. 00:30 on the 5th there is 10:30 UTC on the 4th, so a
    // conversion to UTC before formatting would show 04.03.2024.
    QTest::newRow("de décalage") << u"de_DE"_s
                                 << QDateTime(QDate(2024, 3, 5), QTime(0, 30), QTimeZone(14 * 3600))
                                 << u"05.03.2024"_s;
    QTest::newRow("en invalide") << u"en_GB"_s << QDateTime() << QString();
}

void TestTraduction::dateAfficheeGardeLeJourDuMoment() {
    QFETCH(QString, locale);
    QFETCH(QDateTime, moment);
    QFETCH(QString, attendu);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(traduction::dateAffichee(moment), attendu);
}

// The text is not read as a date: in German each slash becomes a dot and the rest stays. "1/2/23 -
// 3/4/23" therefore keeps its two dates, single digits and short years.
void TestTraduction::dateTexteAffichee_data() {
    colonnesTexte();
    ligne("de", "de_DE", u"12/01/2023"_s, u"12.01.2023"_s);
    ligne("de autrichien", "de_AT", u"1/2/23 - 3/4/23"_s, u"1.2.23 - 3.4.23"_s);
    ligne("fr", "fr_FR", u"12/01/2023"_s, u"12/01/2023"_s);
    ligne("en", "en_GB", u"12/01/2023"_s, u"12/01/2023"_s);
    ligne("de sans barre", "de_DE", u"Lundi"_s, u"Lundi"_s);
}

void TestTraduction::dateTexteAffichee() {
    QFETCH(QString, locale);
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(traduction::dateTexteAffichee(texte), attendu);
}

// Provides a main with a QCoreApplication, enough for text and locale work without a display. The
// moc include must follow the class, because Q_OBJECT is used in a source file here.
QTEST_GUILESS_MAIN(TestTraduction)
#include "test_traduction.moc"
