// The prescription records: the shared reading rules, the derived values and the forms
// written back to the service.

#include "donnees/medicaments/medicament.h"
#include "donnees/ordonnances/lecture_ord.h"
#include "donnees/ordonnances/medecin.h"
#include "donnees/ordonnances/ordonnance.h"
#include "donnees/ordonnances/pharmacie_compte.h"
#include "noyau/horloge.h"

#include <QStringList>
#include <QTest>
#include <ctime>
#include <functional>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Runs during static initialisation, before main, so local times in the tests are Paris time: one
// hour ahead of UTC in winter, two in summer. The expected UTC texts below depend on it.
const bool zoneFixee = [] {
    qputenv("TZ", "Europe/Paris");
    tzset();
    return true;
}();

// The dump is compact and ordered_json keeps insertion order, so comparing two texts also checks
// the order of the keys and tells 3 from 3.0.
QString texte(const Json& valeur) {
    return QString::fromStdString(valeur.dump());
}

// A visible marker keeps a missing value apart from an empty text, which would otherwise look the
// same in a comparison.
QString ouRien(const std::optional<QString>& valeur) {
    return valeur ? *valeur : u"<rien>"_s;
}

// The suffix comes from the time spec, so two readings with the same clock time still differ when
// one is UTC and the other local.
QString instant(const QDateTime& moment) {
    return moment.toString(Qt::ISODate) + (moment.timeSpec() == Qt::UTC ? u" utc"_s : u" locale"_s);
}

// What one field of a prescription read from `document` shows, as text; "ErreurTypeOrd"
// when the whole read fails with the reading error.
using Extraction = std::function<QString(const Ordonnance&)>;

// Parsing, reading and extraction all run inside the try, but nothing except the reading error
// becomes text. Malformed JSON in a row, for example, throws another type and fails the test
// instead of matching an expected error.
QString lire(const QByteArray& document, const Extraction& extraire) {
    try {
        return extraire(Ordonnance::fromJson(Json::parse(document.toStdString())));
    } catch (const lecture_ord::ErreurTypeOrd&) {
        return u"ErreurTypeOrd"_s;
    }
}

// Calls f when there is a patient, so the extractors below need no null check. The marker tells an
// absent patient from one whose name is empty.
QString patient(const Ordonnance& o, const std::function<QString(const PatientOrdonnance&)>& f) {
    return o.patient() ? f(*o.patient()) : u"<pas de patient>"_s;
}

// Built once on first use, then shared by the rows. The keys are the names used in the "champ"
// column, so a new field needs an entry here before a row can look at it.
const QHash<QString, Extraction>& extractions() {
    static const QHash<QString, Extraction> table = {
        {u"renouvellements"_s,
         [](const Ordonnance& o) { return QString::number(o.renouvellements()); }},
        {u"age"_s,
         [](const Ordonnance& o) {
             return patient(o, [](const PatientOrdonnance& p) {
                 return p.age() ? QString::number(*p.age()) : u"<rien>"_s;
             });
         }},
        {u"poids"_s,
         [](const Ordonnance& o) {
             // Goes through the written form to show the stored kind: 3 comes out as 3.0, and no
             // weight as null. A key missing from that form would also show as null, because
             // operator[] adds it.
             return patient(
                 o, [](const PatientOrdonnance& p) { return texte(p.toJson()["poids_kg"]); });
         }},
        {u"sexe"_s,
         [](const Ordonnance& o) {
             return patient(o, [](const PatientOrdonnance& p) { return ouRien(p.sexe()); });
         }},
        {u"unite"_s,
         [](const Ordonnance& o) {
             return patient(o, [](const PatientOrdonnance& p) { return p.ageUnite(); });
         }},
        {u"patient"_s,
         [](const Ordonnance& o) {
             return patient(o, [](const PatientOrdonnance& p) { return p.nom(); });
         }},
        {u"format"_s, [](const Ordonnance& o) { return o.formatPapier(); }},
        {u"medecin"_s,
         [](const Ordonnance& o) {
             return u"%1|%2"_s.arg(o.medecin().nomComplet(),
                                   o.medecin().compteActif() ? u"actif"_s : u"inactif"_s);
         }},
        {u"lignes"_s,
         [](const Ordonnance& o) {
             // Each line shows as label#number, joined by commas, so one text checks which lines
             // were kept, their order and their numbers.
             QStringList lignes;
             for (const LigneOrdonnance& l : o.lignes())
                 lignes << u"%1#%2"_s.arg(l.libelle()).arg(l.ordre());
             return lignes.join(u',');
         }},
        {u"delivrance"_s,
         [](const Ordonnance& o) {
             // No dispensing at all gives the marker, while a dispensing without lines gives an
             // empty text.
             if (!o.delivrance())
                 return u"<rien>"_s;
             QStringList ordres;
             for (int ordre : o.delivrance()->lignesDelivrees())
                 ordres << QString::number(ordre);
             return ordres.join(u',');
         }},
        {u"expire"_s, [](const Ordonnance& o) { return instant(o.expireLe()); }},
        {u"emission"_s, [](const Ordonnance& o) { return instant(o.dateEmission()); }},
        {u"id"_s, [](const Ordonnance& o) { return o.id(); }},
        {u"pin"_s, [](const Ordonnance& o) { return ouRien(o.pin()); }},
        {u"attente"_s, [](const Ordonnance& o) { return o.enAttente() ? u"oui"_s : u"non"_s; }},
    };
    return table;
}

// Mixes values to clean (spaces around the dci, a "no information" phrase, a lone #) with values
// to keep. The end date lies far beyond the fixed clock, so the AMM status test can start from a
// valid line.
Medicament medicament() {
    return Medicament({.nom = u"Doliprane"_s,
                       .dci = u"  Paracétamol "_s,
                       .forme = u"Pas d'information disponible"_s,
                       .conditionnement = u"#"_s,
                       .amm = u"AMM-1"_s,
                       .finAmm = u"2099-01-01"_s,
                       .correspondanceDpml = u"sûre"_s,
                       .codeAtc = u"N02BE01"_s});
}

} // namespace

// Checks how prescription, doctor, pharmacy, patient and line records read JSON and write it back.
// The reading test is a table: a row names a document and a field, the extraction table turns that
// field into text, and a reading error becomes a text too, so good and bad input share one
// comparison. The later tests build records directly and compare getters or the exact JSON
// written. Tests that depend on the current time fix the clock first and reset it at the end.
class TestOrdonnance final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row: a prescription document, the field looked at, what it reads as.
    void lecture_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("attendu");
        const QString erreur = u"ErreurTypeOrd"_s;
        // Shortens the rows. The field name must be a key of the extraction table, and the
        // document keeps its UTF-8 bytes.
        auto ligne = [](const char* nom, const char* document, const char* champ,
                        const QString& attendu) {
            QTest::newRow(nom) << QByteArray(document) << QString::fromLatin1(champ) << attendu;
        };
        // int fields: a number truncated, null or missing the default, any other kind fails.
        ligne("int manquant", "{}", "renouvellements", u"0"_s);
        ligne("int null", R"({"renouvellements": null})", "renouvellements", u"0"_s);
        ligne("int réel", R"({"renouvellements": 2.9})", "renouvellements", u"2"_s);
        // Truncation goes toward zero: -2.9 gives -2, where rounding down would give -3.
        ligne("int négatif réel", R"({"renouvellements": -2.9})", "renouvellements", u"-2"_s);
        ligne("int texte", R"({"renouvellements": "2"})", "renouvellements", erreur);
        // A boolean is not taken as 1 or 0, although a plain JSON conversion to a number would
        // accept it.
        ligne("int booléen", R"({"renouvellements": true})", "renouvellements", erreur);
        ligne("int liste", R"({"renouvellements": [2]})", "renouvellements", erreur);
        ligne("int objet", R"({"renouvellements": {"n": 2}})", "renouvellements", erreur);
        ligne("int hors 64 bits", R"({"renouvellements": 1e30})", "renouvellements", erreur);
        // This is 2^64 - 1, which the parser holds as unsigned. A bare cast to a signed 64-bit
        // integer would turn it into -1, so the range has to be checked first.
        ligne("int entier énorme", R"({"renouvellements": 18446744073709551615})",
              "renouvellements", erreur);
        // 2^32 fits in 64 bits but not in an int. Narrowed without a check it would become 0, a
        // plausible number of renewals.
        ligne("int hors int", R"({"renouvellements": 4294967296})", "renouvellements", erreur);
        ligne("age texte", R"({"patient": {"age": "12"}})", "age", erreur);
        ligne("age 12.7", R"({"patient": {"age": 12.7}})", "age", u"12"_s);
        ligne("age absent", R"({"patient": {}})", "age", u"<rien>"_s);
        ligne("poids entier", R"({"patient": {"poids_kg": 3}})", "poids", u"3.0"_s);
        ligne("poids texte", R"({"patient": {"poids_kg": "3"}})", "poids", erreur);
        ligne("poids null", R"({"patient": {"poids_kg": null}})", "poids", u"null"_s);
        ligne("ordre texte", R"({"lignes": [{"ordre": "1"}]})", "lignes", erreur);
        // Texts, choices and flags.
        ligne("sexe f", R"({"patient": {"sexe": "f"}})", "sexe", u"<rien>"_s);
        ligne("sexe F", R"({"patient": {"sexe": "F"}})", "sexe", u"F"_s);
        // Choices match exactly, case included. An unknown unit falls back to "ans", whereas an
        // unknown sex reads as nothing.
        ligne("unité MOIS", R"({"patient": {"age_unite": "MOIS"}})", "unite", u"ans"_s);
        ligne("unité mois", R"({"patient": {"age_unite": "mois"}})", "unite", u"mois"_s);
        ligne("format A4", R"({"format_papier": "A4"})", "format", u"A4"_s);
        // Not trimmed before the comparison: "A4 " is an unknown format and gets the default, A5.
        ligne("format A4 espace", R"({"format_papier": "A4 "})", "format", u"A5"_s);
        ligne("format a4", R"({"format_papier": "a4"})", "format", u"A5"_s);
        ligne("format absent", "{}", "format", u"A5"_s);
        // Text fields accept numbers and keep their written form, so 12 becomes "12" and 1.5 stays
        // "1.5".
        ligne("id nombre", R"({"id": 12})", "id", u"12"_s);
        ligne("id réel", R"({"id": 1.5})", "id", u"1.5"_s);
        ligne("pin absent", "{}", "pin", u"<rien>"_s);
        ligne("pin nombre", R"({"pin": 1234})", "pin", u"1234"_s);
        // Flags are true for the JSON value true; the text "true" and the number 1 count as false,
        // without an error.
        ligne("bool texte", R"({"en_attente": "true"})", "attente", u"non"_s);
        ligne("bool 1", R"({"en_attente": 1})", "attente", u"non"_s);
        ligne("bool vrai", R"({"en_attente": true})", "attente", u"oui"_s);
        // Nested objects and lists.
        ligne("medecin absent", "{}", "medecin", u"|inactif"_s);
        ligne("medecin null", R"({"medecin": null})", "medecin", u"|inactif"_s);
        // The doctor may be missing or null, but any other kind than an object fails the whole
        // read. The patient is more lenient: a list there counts as no patient.
        ligne("medecin texte", R"({"medecin": "Dr Nana"})", "medecin", erreur);
        ligne("medecin liste", R"({"medecin": []})", "medecin", erreur);
        ligne("medecin actif",
              R"({"medecin": {"nom": "Nana", "prenom": "Awa", "compte_actif": true}})", "medecin",
              u"Nana Awa|actif"_s);
        ligne("medecin actif texte", R"({"medecin": {"prenom": "Awa", "compte_actif": "true"}})",
              "medecin", u"Awa|inactif"_s);
        ligne("patient liste", R"({"patient": []})", "patient", u"<pas de patient>"_s);
        ligne("patient nom nombre", R"({"patient": {"nom": 7}})", "patient", u"7"_s);
        // Elements that are not objects are skipped without failing the read. The one kept has no
        // number, hence -1.
        ligne("lignes mêlées", R"({"lignes": ["texte", {"libelle": "A"}, 3]})", "lignes",
              u"A#-1"_s);
        ligne("lignes objet", R"({"lignes": {"libelle": "A"}})", "lignes", QString());
        // Numbers are kept, 3.0 becoming 3, and the text "2" is dropped rather than converted or
        // refused.
        ligne("délivrées mêlées", R"({"delivrance": {"lignes_delivrees": [1, "2", 3.0]}})",
              "delivrance", u"1,3"_s);
        ligne("délivrance null", R"({"delivrance": null})", "delivrance", u"<rien>"_s);
        ligne("délivrance liste", R"({"delivrance": []})", "delivrance", u"<rien>"_s);
        // Instants: with a zone in UTC, without one local, a date alone local midnight.
        ligne("expire date seule", R"({"expire_le": "2027-03-01"})", "expire",
              u"2027-03-01T00:00:00 locale"_s);
        ligne("émission Z", R"({"date_emission": "2027-03-01T10:00:00Z"})", "emission",
              u"2027-03-01T10:00:00Z utc"_s);
        // The offset is applied: 10:00 at +01:00 is 09:00 UTC.
        ligne("émission décalage", R"({"date_emission": "2027-03-01T10:00:00+01:00"})", "emission",
              u"2027-03-01T09:00:00Z utc"_s);
        ligne("émission locale", R"({"date_emission": "2027-03-01 10:00:00"})", "emission",
              u"2027-03-01T10:00:00 locale"_s);
        // An unreadable date falls back to the current moment in UTC: the clock says 10:00 in
        // Paris, and summer time is two hours ahead, so 08:00.
        ligne("émission illisible", R"({"date_emission": "demain"})", "emission",
              u"2026-06-01T08:00:00Z utc"_s);
        // The expiry falls back to the same moment but stays in local time.
        ligne("expire absente", "{}", "expire", u"2026-06-01T10:00:00 locale"_s);
    }
    void lecture() {
        QFETCH(QByteArray, document);
        QFETCH(QString, champ);
        QFETCH(QString, attendu);
        // Must come before the read, since the fallback dates take their value from this clock.
        socle::Horloge::definir(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
        // Catches a misspelt field name. Otherwise value() would return an empty function, and
        // calling it would throw.
        QVERIFY(extractions().contains(champ));
        QCOMPARE(lire(document, extractions().value(champ)), attendu);
        socle::Horloge::reinitialiser();
    }

    void lectureDesComptes() {
        const Json medecin = Json::parse(R"({
            "id": 42, "nom": "Nana", "prenom": "", "statut": "en_attente",
            "structure": {"nom": "Clinique du Lac", "a_logo": true}, "format_papier": "A4",
            "peut_emettre": true,
            "documents": [{"id": 1, "type": "diplome", "cree_le": "2026-05-04 10:00:00"},
                          {"id": 2}, "x"]})");
        const Medecin m = Medecin::fromJson(medecin);
        QCOMPARE(m.id(), std::int64_t(42));
        QCOMPARE(m.nomComplet(), u"Nana"_s);
        // One status sets one flag and leaves the other three false.
        QVERIFY(m.enAttente() && !m.verifie() && !m.refuse() && !m.suspendu());
        QCOMPARE(ouRien(m.structureLieeNom()), u"Clinique du Lac"_s);
        QVERIFY(m.structureLieeLogo());
        QCOMPARE(m.formatPapier(), u"A4"_s);
        QVERIFY(m.peutEmettre());
        // The text "x" in the list is skipped, which leaves two documents.
        QCOMPARE(m.nombreDocuments(), 2);
        // Without a zone this moment is read as UTC, unlike a prescription's issue date, where the
        // same format is local time.
        QCOMPARE(instant(*m.documents()[0].creeLe()), u"2026-05-04T10:00:00Z utc"_s);
        QVERIFY(!m.documents()[1].creeLe());

        Json sansStructure = medecin;
        sansStructure["structure"] = "Clinique";
        QVERIFY(!Medecin::fromJson(sansStructure).structureLieeNom());
        // The structure given as text was accepted just above, so the error can come from the id
        // alone: a text is refused even when it holds digits.
        sansStructure["id"] = "42";
        QVERIFY_THROWS_EXCEPTION(lecture_ord::ErreurTypeOrd, Medecin::fromJson(sansStructure));

        const ComptePharmacie p = ComptePharmacie::fromJson(
            Json::parse(R"({"nom": "Pharmacie du Port", "statut": "bloque",
                            "peut_delivrer": true, "documents": [{"id": 3}]})"));
        // An unknown status sets none of the four flags and does not fail the read. The right to
        // dispense is still true here.
        QVERIFY(!p.verifie() && !p.enAttente() && !p.refuse() && !p.suspendu());
        QVERIFY(p.peutDelivrer());
        QCOMPARE(p.nombreDocuments(), 1);
        QCOMPARE(MedecinOrdonnance::fromJson(Json::object()).nomComplet(), QString());
    }

    void annulableEtDelivrable_data() {
        QTest::addColumn<QString>("statut");
        QTest::addColumn<bool>("enAttente");
        QTest::addColumn<bool>("annulable");
        QTest::addColumn<bool>("delivrable");
        QTest::newRow("valide") << u"valide"_s << false << true << true;
        QTest::newRow("partielle") << u"partielle"_s << false << true << true;
        // While it waits to be sent, a valid prescription can be dispensed but not cancelled.
        QTest::newRow("hors ligne") << u"valide"_s << true << false << true;
        QTest::newRow("délivrée") << u"delivree"_s << false << false << false;
        // Statuses are case-sensitive, so this one is unknown and allows neither action.
        QTest::newRow("inconnu") << u"VALIDE"_s << false << false << false;
    }
    void annulableEtDelivrable() {
        QFETCH(QString, statut);
        QFETCH(bool, enAttente);
        const Ordonnance o =
            Ordonnance::fromJson(Json{{"statut", statut.toStdString()}, {"en_attente", enAttente}});
        QTEST(o.annulable(), "annulable");
        QTEST(o.delivrable(), "delivrable");
    }

    // A catalogue medicine gives a line with cleaned texts, quantity "1", no number; the
    // line as the service takes it has exactly 11 keys.
    void ligneDuCatalogueVersLeService() {
        const LigneOrdonnance ligne = LigneOrdonnance::depuisMedicament(medicament());
        QCOMPARE(
            texte(ligne.versServeur()),
            uR"({"libelle":"Doliprane","dci":"Paracétamol","forme":"","conditionnement":"","amm":"AMM-1","code_atc":"N02BE01","posologie":"","duree":"","quantite":"1","non_substituable":false,"texte_libre":false})"_s);
        // The end date and the number stay on the line but are absent from the text sent above.
        QCOMPARE(ligne.finAmm(), u"2099-01-01"_s);
        QCOMPARE(ligne.ordre(), -1);
        // The phrase is recognised after trimming, whatever its case and without the word
        // "disponible".
        QCOMPARE(LigneOrdonnance::nettoyer(u" PAS D'INFORMATION "_s), QString());
        QCOMPARE(LigneOrdonnance::nettoyer(u" Boîte "_s), u"Boîte"_s);
    }

    void patientVersLeService() {
        const PatientOrdonnance vide;
        // All five keys are written even for an empty patient, with null for the unknown values.
        QCOMPARE(texte(vide.toJson()),
                 uR"({"nom":"","age":null,"age_unite":"ans","poids_kg":null,"sexe":null})"_s);
        const PatientOrdonnance complet = PatientOrdonnance::fromJson(
            Json::parse(R"({"sexe": "M", "poids_kg": 3, "age": 4, "age_unite": "mois",
                            "nom": "Éric"})"));
        // Keys come out in the record's own order, not that of the document read.
        QCOMPARE(texte(complet.toJson()),
                 uR"({"nom":"Éric","age":4,"age_unite":"mois","poids_kg":3.0,"sexe":"M"})"_s);
    }

    void statutAmmDUneLigne() {
        socle::Horloge::definir(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
        const LigneOrdonnance catalogue = LigneOrdonnance::depuisMedicament(medicament());
        QCOMPARE(catalogue.statutAmm(), StatutAmm::valide);
        // Each variant is a copy of the valid line with one field changed, so the change of status
        // can be traced to that field.
        LigneOrdonnance::Champs libre = catalogue.champs();
        libre.texteLibre = true;
        QCOMPARE(LigneOrdonnance(libre).statutAmm(), StatutAmm::inconnue);
        LigneOrdonnance::Champs incertaine = catalogue.champs();
        // An uncertain match makes the status unknown even though the end date is still far ahead.
        incertaine.correspondanceDpml = u"probable"_s;
        QCOMPARE(LigneOrdonnance(incertaine).statutAmm(), StatutAmm::inconnue);
        socle::Horloge::reinitialiser();
    }
};

QTEST_GUILESS_MAIN(TestOrdonnance)
#include "test_ordonnance.moc"
