// The medicine record (document object, database rows, row maps, price, equality) and the
// authorisation status worked out from it.

#include "donnees/generated/l10n.h"
#include "donnees/medicaments/medicament.h"
#include "donnees/medicaments/statut_amm.h"
#include "noyau/horloge.h"

#include <QLocale>
#include <QTest>
#include <ctime>

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

// JSON compared as text: QCOMPARE cannot take nlohmann values.
QString json(const ordered_json& valeur) {
    // dump() without an indent gives compact text, and ordered_json keeps keys in insertion order,
    // so comparing two such strings also compares the order of their keys.
    return QString::fromStdString(valeur.dump());
}

// Day counts depend on the zone's clock changes: every date below is in Paris time
// (summer time from 28 March to 31 October 2027). Set before anything reads the zone.
const bool zoneFixee = [] {
    // Runs while the file's globals are initialised, before main() creates the application. The
    // returned true only gives the constant a value to hold. tzset() makes the C library take up
    // the new TZ.
    qputenv("TZ", "Europe/Paris");
    tzset();
    return true;
}();

// One object of a medicine-base document with every field present.
ordered_json objetComplet() {
    // Parsed afresh on each call, so a test may change its copy freely. PrixIndicatif is left out:
    // the price source then comes from PrixSource, unless a case adds that key.
    return ordered_json::parse(R"({
        "Nom": "Éfferalgan codéiné", "DCI": "Paracétamol", "ClasseMed": "Antalgique",
        "Forme": "Comprimé 500 mg", "Conditionnement": "Boîte de 16",
        "IconeConditionnement": "boite", "PrixPublic": "1 500", "Effets": "Nausées",
        "Interactions": "Alcool", "Particularites": "", "Laboratoire": "UPSA",
        "AMM": "AMM-123", "DateAutorisation": "2020-01-01", "FinAMM": "2030-01-01",
        "Fabricant": "Usine", "FabricantDifferent": true, "CorrespondanceDPML": "sûre",
        "CodeATC": "N02BE51", "PrixSource": "officiel", "NoticeId": "N-1"
    })");
}

// Lets a data row name the field it checks. The names follow the accessors (finAmm), not the
// lower-case row keys (finamm), and the two booleans are turned into "true" or "false" so that one
// text column serves every case.
QString champ(const Medicament& m, const QString& nom) {
    const QHash<QString, QString> valeurs = {
        {u"nom"_s, m.nom()},
        {u"dci"_s, m.dci()},
        {u"classe"_s, m.classe()},
        {u"forme"_s, m.forme()},
        {u"conditionnement"_s, m.conditionnement()},
        {u"iconeConditionnement"_s, m.iconeConditionnement()},
        {u"prixPublic"_s, m.prixPublic()},
        {u"effets"_s, m.effets()},
        {u"interactions"_s, m.interactions()},
        {u"particularites"_s, m.particularites()},
        {u"laboratoire"_s, m.laboratoire()},
        {u"amm"_s, m.amm()},
        {u"dateAutorisation"_s, m.dateAutorisation()},
        {u"finAmm"_s, m.finAmm()},
        {u"fabricant"_s, m.fabricant()},
        {u"fabricantDifferent"_s, m.fabricantDifferent() ? u"true"_s : u"false"_s},
        {u"correspondanceDpml"_s, m.correspondanceDpml()},
        {u"codeAtc"_s, m.codeAtc()},
        {u"prixSource"_s, m.prixSource()},
        {u"noticeId"_s, m.noticeId()},
        {u"horsListe"_s, m.horsListe() ? u"true"_s : u"false"_s},
    };
    // value() returns an empty string for an unknown name, which a case expecting an empty field
    // would accept; the assertion stops on a misspelt name instead.
    Q_ASSERT(valeurs.contains(nom));
    return valeurs.value(nom);
}

// Keys come out in insertion order, so the lists compared with this result check the order of the
// columns as well as their presence.
QStringList cles(const ordered_json& objet) {
    QStringList resultat;
    for (const auto& element : objet.items())
        resultat.append(QString::fromStdString(element.key()));
    return resultat;
}

// The defaults meet the other conditions for a known status, a filled amm and the exact text
// "sûre", so the result depends on finAmm and the clock alone.
Medicament avecAmm(const QString& finAmm, const QString& correspondance = u"sûre"_s,
                   const QString& amm = u"AMM-1"_s) {
    // Designated initialisers must follow the declaration order of the fields; those not named
    // keep their defaults.
    return Medicament({.amm = amm, .finAmm = finAmm, .correspondanceDpml = correspondance});
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table first, and the
// slot of the same name without the suffix then runs once per row, reading the columns with
// QFETCH. Column names and types must therefore agree between the two.
class TestMedicament final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Called by Qt Test after every test and every data row, even a failed one. The clock set by
    // the status tests and the default locale changed by prixInconnuSelonLaLangue() are global and
    // would otherwise leak into the next case; the French texts expected in prix() depend on this
    // locale.
    void cleanup() {
        socle::Horloge::reinitialiser();
        QLocale::setDefault(QLocale(QLocale::French));
    }

    // Each case changes one key of the complete object (null = remove it) and reads one
    // field.
    void fromJson_data() {
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QByteArray>("valeur"); // JSON text, or empty to remove the key
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("attendu");

        QTest::newRow("texte accentué") << u"Nom"_s << QByteArray(R"("Éfferalgan codéiné")")
                                        << u"nom"_s << u"Éfferalgan codéiné"_s;
        // QCOMPARE holds a null and an empty QString equal, so this row and the next accept either
        // for a missing value.
        QTest::newRow("clé absente") << u"AMM"_s << QByteArray() << u"amm"_s << QString();
        QTest::newRow("null") << u"DCI"_s << QByteArray("null") << u"dci"_s << QString();
        // A number in a text field is kept as its JSON text, without grouping or rounding.
        QTest::newRow("nombre entier")
            << u"PrixPublic"_s << QByteArray("1500") << u"prixPublic"_s << u"1500"_s;
        QTest::newRow("entier négatif")
            << u"PrixPublic"_s << QByteArray("-3") << u"prixPublic"_s << u"-3"_s;
        // This is 2^64 - 1, the largest unsigned 64-bit integer: passing through a signed integer
        // or a double would change its digits.
        QTest::newRow("grand entier") << u"NoticeId"_s << QByteArray("18446744073709551615")
                                      << u"noticeId"_s << u"18446744073709551615"_s;
        // The ".0" must survive: a decimal is not shortened to an integer even when its value is
        // whole.
        QTest::newRow("décimal rond")
            << u"PrixPublic"_s << QByteArray("1500.0") << u"prixPublic"_s << u"1500.0"_s;
        QTest::newRow("décimal") << u"PrixPublic"_s << QByteArray("12.5") << u"prixPublic"_s
                                 << u"12.5"_s;
        QTest::newRow("booléen en texte")
            << u"Effets"_s << QByteArray("false") << u"effets"_s << u"false"_s;
        QTest::newRow("fabricant différent vrai") << u"FabricantDifferent"_s << QByteArray("true")
                                                  << u"fabricantDifferent"_s << u"true"_s;
        // For this flag only the JSON boolean true counts. The text "true" and the number 1 both
        // give false, unlike the database rows of ligneDeBase(), where the integer 1 means true.
        QTest::newRow("fabricant différent en texte")
            << u"FabricantDifferent"_s << QByteArray(R"("true")") << u"fabricantDifferent"_s
            << u"false"_s;
        QTest::newRow("fabricant différent 1")
            << u"FabricantDifferent"_s << QByteArray("1") << u"fabricantDifferent"_s << u"false"_s;
        QTest::newRow("fabricant différent absent")
            << u"FabricantDifferent"_s << QByteArray() << u"fabricantDifferent"_s << u"false"_s;
        // The object still holds PrixSource "officiel", so this shows that PrixIndicatif true wins
        // over it. The next two rows show that false, or the text "true", leaves PrixSource in
        // charge.
        QTest::newRow("prix indicatif")
            << u"PrixIndicatif"_s << QByteArray("true") << u"prixSource"_s << u"indicatif"_s;
        QTest::newRow("prix indicatif faux")
            << u"PrixIndicatif"_s << QByteArray("false") << u"prixSource"_s << u"officiel"_s;
        QTest::newRow("prix indicatif en texte")
            << u"PrixIndicatif"_s << QByteArray(R"("true")") << u"prixSource"_s << u"officiel"_s;
        QTest::newRow("source de prix entière")
            << u"PrixSource"_s << QByteArray("2") << u"prixSource"_s << u"2"_s;
    }
    void fromJson() {
        QFETCH(QString, cle);
        QFETCH(QByteArray, valeur);
        QFETCH(QString, champ);
        QFETCH(QString, attendu);
        ordered_json objet = objetComplet();
        // Empty bytes mean removing the key, while a JSON null is passed as the text null, so
        // absent and null stay separate cases. The assignment below replaces a key or adds it, as
        // it does for PrixIndicatif.
        if (valeur.isEmpty())
            objet.erase(cle.toStdString());
        else
            objet[cle.toStdString()] = ordered_json::parse(valeur.toStdString());
        const Medicament m = Medicament::fromJson(objet);
        // The leading :: is needed because the local variable champ, declared by QFETCH, hides the
        // function of that name.
        QCOMPARE(::champ(m, champ), attendu);
        // Whatever the changed key, a record read from the document is not marked as off the list.
        QVERIFY(!m.horsListe());
    }

    // An empty object, an array, null and a plain number must all give the default record rather
    // than throw.
    void fromJsonObjetVideOuAutre() {
        for (const char* texte : {"{}", "[]", "null", "3"}) {
            const Medicament m = Medicament::fromJson(ordered_json::parse(texte));
            // Comparing row maps checks all their columns at once; horsListe is not among them.
            QCOMPARE(json(m.toMap()), json(Medicament().toMap()));
        }
    }

    void cartesDeLigne() {
        const Medicament m = Medicament::fromJson(objetComplet());
        const ordered_json ligne = m.toMap();
        // The order is part of the contract, since toFavMap() is checked below against the first
        // eleven keys. Those use camel case, while the nine from amm on are in lower case. The
        // parentheses keep the macro from splitting the list at its commas.
        QCOMPARE(cles(ligne), (QStringList{u"nom"_s,
                                           u"dci"_s,
                                           u"classe"_s,
                                           u"forme"_s,
                                           u"conditionnement"_s,
                                           u"iconeConditionnement"_s,
                                           u"prixPublic"_s,
                                           u"effets"_s,
                                           u"interactions"_s,
                                           u"particularites"_s,
                                           u"laboratoire"_s,
                                           u"amm"_s,
                                           u"dateautorisation"_s,
                                           u"finamm"_s,
                                           u"fabricant"_s,
                                           u"fabricantdifferent"_s,
                                           u"correspondancedpml"_s,
                                           u"codeatc"_s,
                                           u"prixsource"_s,
                                           u"noticeid"_s}));
        // The flag is written as the integer 1, not as a JSON true, which is the form fromDbRow()
        // accepts when reading it back.
        QCOMPARE(json(ligne["fabricantdifferent"]), u"1"_s);
        QCOMPARE(json(ligne["nom"]), u"\"Éfferalgan codéiné\""_s);
        // A favourite keeps the first eleven columns, nom to laboratoire. A column inserted among
        // them would have to appear in both maps, or this fails.
        QCOMPARE(cles(m.toFavMap()), cles(ligne).mid(0, 11));

        // Read back, the row map gives the same record, field by field.
        const Medicament relu = Medicament::fromDbRow(ligne);
        // Comparing the text of both maps would reveal a column written under one name and read
        // under another, since its value would come back empty.
        QCOMPARE(json(relu.toMap()), json(ligne));
        QVERIFY(!relu.horsListe());
    }

    // Goes through the short favourite map and back. The source record has an AMM, a price source
    // and the rest filled in, so their absence afterwards comes from the map and not from the test
    // data.
    void ligneDeFavori() {
        const Medicament favori =
            Medicament::fromDbRow(Medicament::fromJson(objetComplet()).toFavMap(), true);
        QCOMPARE(favori.nom(), u"Éfferalgan codéiné"_s);
        QCOMPARE(favori.iconeConditionnement(), u"boite"_s);
        QCOMPARE(favori.prixPublic(), u"1 500"_s);
        // Columns that the favourite map does not hold must read as empty; the field name is
        // passed as the failure message.
        for (const QString& vide : {u"amm"_s, u"finAmm"_s, u"correspondanceDpml"_s, u"codeAtc"_s,
                                    u"noticeId"_s, u"prixSource"_s, u"fabricant"_s})
            QVERIFY2(champ(favori, vide).isEmpty(), qPrintable(vide));
        QVERIFY(!favori.fabricantDifferent());
        // Set by the second argument, true, given to fromDbRow(); without that argument,
        // cartesDeLigne() expects false.
        QVERIFY(favori.horsListe());
        // With an empty amm the status is unknown whatever the day, so this test needs no fixed
        // clock.
        QCOMPARE(statut_amm::infoAmm(favori).statut(), StatutAmm::inconnue);
    }

    void ligneDeBase_data() {
        QTest::addColumn<QByteArray>("ligne");
        QTest::addColumn<bool>("fabricantDifferent");
        QTest::addColumn<QString>("nom");
        QTest::newRow("entier 1") << QByteArray(R"({"nom":"A","fabricantdifferent":1})") << true
                                  << u"A"_s;
        QTest::newRow("entier 0") << QByteArray(R"({"nom":"A","fabricantdifferent":0})") << false
                                  << u"A"_s;
        // The text "1" does not count as true: the column has to hold a number.
        QTest::newRow("texte 1") << QByteArray(R"({"nom":"A","fabricantdifferent":"1"})") << false
                                 << u"A"_s;
        // Column names are matched without regard to case, so NOM and FabricantDifferent are found
        // like their lower-case forms.
        QTest::newRow("majuscules")
            << QByteArray(R"({"NOM":"B","FabricantDifferent":1})") << true << u"B"_s;
        QTest::newRow("nom null") << QByteArray(R"({"nom":null})") << false << QString();
        // Text columns convert numbers as fromJson() does: 42 becomes "42".
        QTest::newRow("nom entier") << QByteArray(R"({"nom":42})") << false << u"42"_s;
    }
    void ligneDeBase() {
        QFETCH(QByteArray, ligne);
        QFETCH(bool, fabricantDifferent);
        QFETCH(QString, nom);
        const Medicament m = Medicament::fromDbRow(ordered_json::parse(ligne.toStdString()));
        QCOMPARE(m.fabricantDifferent(), fabricantDifferent);
        QCOMPARE(m.nom(), nom);
    }

    // The copy differs from its source by the horsListe flag alone. Neither the row map nor
    // equality takes that flag into account, so both comparisons below must still succeed.
    void copieHorsListe() {
        const Medicament m = Medicament::fromJson(objetComplet());
        const Medicament copie = m.copieHorsListe();
        QVERIFY(copie.horsListe());
        QVERIFY(copie.fabricantDifferent());
        QCOMPARE(json(copie.toMap()), json(m.toMap()));
        QCOMPARE(copie, m);
    }

    // Two records are equal when name, form, packaging and price agree. Here the AMM, the class
    // and the off-list flag all differ, yet the records must be equal.
    void egaliteEtHachage() {
        const Medicament m = Medicament::fromJson(objetComplet());
        ordered_json autre = objetComplet();
        autre["AMM"] = "autre";
        autre["ClasseMed"] = "autre";
        const Medicament presque = Medicament::fromJson(autre).copieHorsListe();
        QCOMPARE(presque, m);
        // Equal records must have equal hashes, or a QSet could keep both. The std::hash version
        // needs the same property for the standard unordered containers.
        QCOMPARE(qHash(presque), qHash(m));
        QCOMPARE(std::hash<Medicament>{}(presque), std::hash<Medicament>{}(m));
        QCOMPARE(QSet<Medicament>({m, presque}).size(), 1);

        // Changes one key at a time, so each of the four must be enough by itself to make the
        // records differ.
        for (const char* cle : {"Nom", "Forme", "Conditionnement", "PrixPublic"}) {
            ordered_json different = objetComplet();
            different[cle] = "x";
            QVERIFY2(!(Medicament::fromJson(different) == m), cle);
        }
    }

    void texteDeDiagnostic() {
        const Medicament m({.nom = u"N"_s, .dci = u"D"_s, .classe = u"C"_s, .laboratoire = u"L"_s});
        // The text is compared exactly, including the space between each comma and its line break,
        // and the last line has no comma.
        QCOMPARE(m.toString(), u"\n nom : N, \n dci : D, \n classe : C, \n laboratoire : L\n"_s);
    }

    void prix_data() {
        QTest::addColumn<QString>("prix");
        QTest::addColumn<bool>("connu");
        QTest::addColumn<QString>("affiche");
        QTest::newRow("groupes") << u"1 500"_s << true << u"1 500 FCFA"_s;
        // Separators inside the number are shown as they were entered: the no-break space stays
        // and is not turned into a plain one.
        QTest::newRow("espace insécable") << u"1\u00A0500"_s << true << u"1\u00A0500 FCFA"_s;
        QTest::newRow("entre espaces") << u" 2500 "_s << true << u"2500 FCFA"_s;
        // Spaces at the edges are dropped before display, including the no-break space U+00A0 and
        // the narrow one U+202F.
        QTest::newRow("insécables aux bords") << u"\u00A0800\u202F"_s << true << u"800 FCFA"_s;
        QTest::newRow("points et virgule") << u"1.500,00"_s << true << u"1.500,00 FCFA"_s;
        QTest::newRow("vide") << QString() << false << u"Prix non disponible"_s;
        QTest::newRow("mots") << u"Sur demande"_s << false << u"Prix non disponible"_s;
        QTest::newRow("tiret") << u"-"_s << false << u"Prix non disponible"_s;
        // Commas and points are accepted after a digit, but a price must begin with one.
        QTest::newRow("virgule d'abord") << u",5"_s << false << u"Prix non disponible"_s;
        // Arabic-Indic digits are digits to Unicode but not here: a test such as QChar::isDigit()
        // would wrongly accept them.
        QTest::newRow("chiffre arabe") << u"\u0661\u0665"_s << false << u"Prix non disponible"_s;
        // Letters make the price unknown even after a valid number, so a unit is never shown
        // twice.
        QTest::newRow("unité") << u"1500 F"_s << false << u"Prix non disponible"_s;
    }
    void prix() {
        QFETCH(QString, prix);
        QFETCH(bool, connu);
        QFETCH(QString, affiche);
        const Medicament m({.prixPublic = prix});
        QCOMPARE(m.prixConnu(), connu);
        QCOMPARE(m.prixAffiche(), affiche);
    }

    // The same record gives a different text after each change of default locale, so the message
    // has to be looked up at each call and not stored in the record.
    void prixInconnuSelonLaLangue() {
        const Medicament m({.prixPublic = u"?"_s});
        QLocale::setDefault(QLocale(QLocale::English));
        QCOMPARE(m.prixAffiche(), u"Price not available"_s);
        QLocale::setDefault(QLocale(QLocale::German));
        QCOMPARE(m.prixAffiche(), u"Preis nicht verfügbar"_s);
    }

    // --- dates -----------------------------------------------------------------------

    void dateDe_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QDateTime>("attendue"); // invalid: no date
        // Expected values are built from numbers, without parsing any text. A text without a zone
        // is read as local time, and missing time parts are zero.
        const auto local = [](int a, int m, int j, int h = 0, int mi = 0, int s = 0, int ms = 0) {
            return QDateTime(QDate(a, m, j), QTime(h, mi, s, ms), Qt::LocalTime);
        };
        const auto utc = [](int a, int m, int j, int h, int mi = 0) {
            return QDateTime(QDate(a, m, j), QTime(h, mi), Qt::UTC);
        };
        QTest::newRow("tirets") << u"2027-06-30"_s << local(2027, 6, 30);
        QTest::newRow("sans tirets") << u"20270630"_s << local(2027, 6, 30);
        QTest::newRow("minuit") << u"2027-06-30T00:00:00"_s << local(2027, 6, 30);
        QTest::newRow("espace et heure") << u"2027-06-30 08:15"_s << local(2027, 6, 30, 8, 15);
        QTest::newRow("heure seule") << u"2027-06-30T08"_s << local(2027, 6, 30, 8);
        QTest::newRow("sans deux-points") << u"20270630T081530"_s << local(2027, 6, 30, 8, 15, 30);
        // A comma works like a point before the fraction, and ",5" means half a second, 500 ms,
        // not 5 ms.
        QTest::newRow("fraction virgule")
            << u"2027-06-30T08:15:30,5"_s << local(2027, 6, 30, 8, 15, 30, 500);
        // Digits beyond the milliseconds are cut: .123456 gives 123 ms.
        QTest::newRow("fraction longue")
            << u"2027-06-30T08:15:30.123456"_s << local(2027, 6, 30, 8, 15, 30, 123);
        QTest::newRow("Z") << u"2027-06-30T10:00:00Z"_s << utc(2027, 6, 30, 10);
        // The offset is subtracted to reach UTC: 10:00 at +02:00 is 08:00. In the next row, 10:00
        // at -01:30 is 11:30.
        QTest::newRow("décalage") << u"2027-06-30T10:00:00+02:00"_s << utc(2027, 6, 30, 8);
        QTest::newRow("décalage compact") << u"2027-06-30T10:00-0130"_s << utc(2027, 6, 30, 11, 30);
        // Values out of range carry over instead of being refused. February 2027 has 28 days, so
        // the 30th is 2 March; likewise month 13 is January 2028, day 0 is the last day of the
        // month before, and 25:00 is 01:00 the next day.
        QTest::newRow("jour hors plage") << u"2027-02-30"_s << local(2027, 3, 2);
        QTest::newRow("mois hors plage") << u"2027-13-01"_s << local(2028, 1, 1);
        QTest::newRow("jour zéro") << u"2027-03-00"_s << local(2027, 2, 28);
        QTest::newRow("heure hors plage") << u"2027-06-30T25:00"_s << local(2027, 7, 1, 1);
        QTest::newRow("vide") << QString() << QDateTime();
        // From here on the form itself is wrong, and the text is refused instead of being
        // repaired: other separators, spaces at the edges, a single hyphen, a one-digit month, a
        // zone without an hour, or non-ASCII digits.
        QTest::newRow("barres") << u"30/06/2027"_s << QDateTime();
        QTest::newRow("espace devant") << u" 2027-06-30"_s << QDateTime();
        QTest::newRow("espace derrière") << u"2027-06-30 "_s << QDateTime();
        QTest::newRow("tirets mélangés") << u"2027-0630"_s << QDateTime();
        QTest::newRow("mois sur un chiffre") << u"2027-6-30"_s << QDateTime();
        QTest::newRow("zone sans heure") << u"2027-06-30Z"_s << QDateTime();
        QTest::newRow("chiffres arabes") << u"\u0662\u0660\u0662\u0667-06-30"_s << QDateTime();
    }
    void dateDe() {
        QFETCH(QString, texte);
        QFETCH(QDateTime, attendue);
        const std::optional<QDateTime> date = statut_amm::dateDe(texte);
        // Presence is compared first: QCOMPARE leaves the test on failure, so the instants below
        // are compared only when both sides agree that there is a date.
        QCOMPARE(date.has_value(), attendue.isValid());
        // Milliseconds since the epoch compare the instant alone, whatever zone the result is
        // expressed in.
        if (date)
            QCOMPARE(date->toMSecsSinceEpoch(), attendue.toMSecsSinceEpoch());
    }

    // --- status ----------------------------------------------------------------------

    void infoAmm_data() {
        QTest::addColumn<QDateTime>("maintenant");
        QTest::addColumn<QString>("finAmm");
        QTest::addColumn<int>("jours");
        QTest::addColumn<StatutAmm>("statut");

        // The time of day, 10:30, must not affect the count: days run from the midnight that
        // starts the current day.
        const QDateTime hiver(QDate(2027, 1, 15), QTime(10, 30), Qt::LocalTime);
        QTest::newRow("fin aujourd'hui")
            << hiver << u"2027-01-15"_s << 0 << StatutAmm::expireBientot;
        QTest::newRow("fin ce soir")
            << hiver << u"2027-01-15T23:59:59"_s << 0 << StatutAmm::expireBientot;
        // The end is midnight on the 14th, exactly one day before today's midnight, which gives
        // -1. A negative count is what makes the status expired.
        QTest::newRow("hier") << hiver << u"2027-01-14"_s << -1 << StatutAmm::expiree;
        // From 01:00 on the 14th to midnight on the 15th is 23 hours, less than a whole day. The
        // count is cut towards zero, so it gives 0 and not -1.
        QTest::newRow("moins de 24 h avant minuit")
            << hiver << u"2027-01-14T01:00:00"_s << 0 << StatutAmm::expireBientot;
        // 36 hours before today's midnight is a day and a half, cut to -1 and not rounded down to
        // -2.
        QTest::newRow("un jour et demi avant")
            << hiver << u"2027-01-13T12:00:00"_s << -1 << StatutAmm::expiree;
        // In Paris 23:30 UTC is 00:30 on the 15th, so the end falls today although its text names
        // the 14th.
        QTest::newRow("en UTC, après minuit local")
            << hiver << u"2027-01-14T23:30:00Z"_s << 0 << StatutAmm::expireBientot;
        QTest::newRow("dans 30 jours")
            << hiver << u"2027-02-14"_s << 30 << StatutAmm::expireBientot;
        // 183 and 184 days ahead cross the change to summer time: a day of 23 hours still
        // counts as one day.
        QTest::newRow("183 jours") << hiver << u"2027-07-17"_s << 183 << StatutAmm::expireBientot;
        // The boundary between the two statuses: 0 to 183 days is "expires soon", and 184 is
        // valid.
        QTest::newRow("184 jours") << hiver << u"2027-07-18"_s << 184 << StatutAmm::valide;
        // The unfinished day is dropped: 183 days and 23 h 59 min count as 183.
        QTest::newRow("184 jours moins une minute")
            << hiver << u"2027-07-17T23:59"_s << 183 << StatutAmm::expireBientot;
        // One second before midnight the count is still 0, as it was at 10:30.
        QTest::newRow("tard le soir")
            << QDateTime(QDate(2027, 1, 15), QTime(23, 59, 59), Qt::LocalTime) << u"2027-01-15"_s
            << 0 << StatutAmm::expireBientot;

        // Summer to winter time: 184 days ahead with a day of 25 hours.
        const QDateTime ete(QDate(2027, 7, 1), QTime(9, 0), Qt::LocalTime);
        QTest::newRow("été, 184 jours") << ete << u"2028-01-01"_s << 184 << StatutAmm::valide;
        // From midnight on 1 July, 183 calendar days and 23 hours pass, plus the extra hour of
        // October: exactly 184 times 24 hours. Dividing elapsed hours by 24 would give 184 and a
        // valid status; calendar days give 183.
        QTest::newRow("été, 183 jours")
            << ete << u"2027-12-31T23:00"_s << 183 << StatutAmm::expireBientot;
        // The day after the 25-hour day: an end early on that day is within the previous
        // calendar day, so not a whole day back.
        QTest::newRow("lendemain du changement d'heure")
            << QDateTime(QDate(2027, 11, 1), QTime(8, 0), Qt::LocalTime) << u"2027-10-31T00:30"_s
            << 0 << StatutAmm::expireBientot;
        // Midnight to midnight lasts 23 hours here, which a division by 24 would cut to 0; it must
        // count as 1.
        QTest::newRow("jour du passage à l'heure d'été")
            << QDateTime(QDate(2027, 3, 28), QTime(12, 0), Qt::LocalTime) << u"2027-03-29"_s << 1
            << StatutAmm::expireBientot;
    }
    void infoAmm() {
        QFETCH(QDateTime, maintenant);
        QFETCH(QString, finAmm);
        QFETCH(int, jours);
        QFETCH(StatutAmm, statut);
        // The clock must be set before infoAmm() is called, because the count is taken from the
        // current day; cleanup() resets it after each row.
        socle::Horloge::definir(maintenant);
        const InfoAmm info = statut_amm::infoAmm(avecAmm(finAmm));
        QCOMPARE(info.statut(), statut);
        QCOMPARE(info.joursRestants(), jours);
        // The end date is available for expired records too, not just for current ones.
        QVERIFY(info.fin().has_value());
    }

    void statutInconnu_data() {
        QTest::addColumn<QString>("finAmm");
        QTest::addColumn<QString>("correspondance");
        QTest::addColumn<QString>("amm");
        // Whether the end date can still be read although the status is unknown: true when the
        // obstacle is the AMM or the match, false when it is the date itself.
        QTest::addColumn<bool>("finLue");
        QTest::newRow("sans AMM") << u"2030-01-01"_s << u"sûre"_s << QString() << true;
        // The match must be exactly "sûre": a missing accent, a capital or a trailing space each
        // leave the status unknown.
        QTest::newRow("sans circonflexe") << u"2030-01-01"_s << u"sure"_s << u"A"_s << true;
        QTest::newRow("majuscule") << u"2030-01-01"_s << u"Sûre"_s << u"A"_s << true;
        QTest::newRow("espace après") << u"2030-01-01"_s << u"sûre "_s << u"A"_s << true;
        QTest::newRow("sans fin") << QString() << u"sûre"_s << u"A"_s << false;
        QTest::newRow("fin illisible") << u"30/06/2027"_s << u"sûre"_s << u"A"_s << false;
        QTest::newRow("fin après un espace") << u" 2027-06-30"_s << u"sûre"_s << u"A"_s << false;
    }
    void statutInconnu() {
        QFETCH(QString, finAmm);
        QFETCH(QString, correspondance);
        QFETCH(QString, amm);
        QFETCH(bool, finLue);
        // On this day an end in 2030 would be valid, so the unknown status in those rows can come
        // only from the AMM or the match.
        socle::Horloge::definir(QDateTime(QDate(2027, 1, 15), QTime(10, 30), Qt::LocalTime));
        const Medicament m({.amm = amm,
                            .dateAutorisation = u"20200101"_s,
                            .finAmm = finAmm,
                            .correspondanceDpml = correspondance});
        const InfoAmm info = statut_amm::infoAmm(m);
        QCOMPARE(info.statut(), StatutAmm::inconnue);
        // An unknown status also gives 0, the same count as an end today, so callers must look at
        // the status before using the number.
        QCOMPARE(info.joursRestants(), 0);
        QCOMPARE(info.fin().has_value(), finLue);
        // The dates are still given with an unknown status.
        QVERIFY(info.autorisation().has_value());
        QCOMPARE(info.autorisation()->date(), QDate(2020, 1, 1));
    }
};

// Provides a main() with a QCoreApplication and no GUI, so no display is needed. The .moc include
// below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMedicament)
#include "test_medicament.moc"
