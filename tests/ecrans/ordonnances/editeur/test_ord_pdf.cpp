// The prescription's PDF read back with QtPdf, and with poppler's and zbar's command-line
// tools where a user's reader would differ: its pages, texts, fonts, metadata and QR code,
// and the doctor's images it is printed with.

#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/commun/constantes.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "ecrans/ordonnances/editeur/ord_pdf.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <ctime>
#include <qrencode.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Points in a millimetre, a PDF point being 1/72 inch: 38 * mm is about 107.7 points.
constexpr double mm = 72.0 / 25.4;

// A prescription as the service sends it, with `changements` merged over it.
Ordonnance ordonnance(const Json& changements = Json::object()) {
    // The defaults the cases lean on: valid, A5, no refill, and no "pin", "qr", weight, sex or
    // "non_substituable" key. A test that expects one of those texts to be absent counts on it not
    // being added here.
    Json document{{"id", "AB12CD34EF56GH78IJ90KL"},
                  {"url", "https://v.example/o/AB12CD34EF56GH78IJ90KL"},
                  {"date_emission", "2026-03-02T09:15:00Z"},
                  {"expire_le", "2026-04-01T10:00:00Z"},
                  {"statut", "valide"},
                  {"renouvellements", 0},
                  {"format_papier", "A5"},
                  {"medecin",
                   {{"nom", "Mballa"},
                    {"prenom", "Irène"},
                    {"specialite", "Pédiatrie"},
                    {"numero_ordre", "CM-OM-4521"},
                    {"structure", "Clinique des Palmiers"},
                    {"telephone", "+237 699 00 11 22"},
                    {"ville", "Douala"},
                    {"adresse", "12 rue Joss"}}},
                  {"patient", {{"nom", "Ndzi Paul"}, {"age", 34}, {"age_unite", "ans"}}},
                  {"lignes", Json::array({{{"libelle", "Paracétamol 500 mg"},
                                           {"dci", "paracétamol"},
                                           {"forme", "comprimé"},
                                           {"conditionnement", "boîte de 16"},
                                           {"posologie", "1 comprimé 3 fois par jour"},
                                           {"duree", "5 jours"},
                                           {"quantite", "1"}}})}};
    // The merge is shallow: a top-level key is replaced whole. {"patient", {{"nom", "P"}, ...}}
    // therefore drops the age as well, and a new "lignes" array takes the place of the paracetamol
    // line instead of adding to it.
    document.update(changements);
    return Ordonnance::fromJson(document);
}

// Numbered lines from 1 to `nombre`, the even ones not substitutable, so a long document mixes
// lines with and without that mention. Zero gives an empty array.
Json lignes(int nombre) {
    Json resultat = Json::array();
    for (int i = 1; i <= nombre; ++i)
        resultat.push_back({{"libelle", "Médicament " + std::to_string(i)},
                            {"dci", "dci"},
                            {"posologie", "2 fois par jour"},
                            {"duree", "7 jours"},
                            {"quantite", "2"},
                            {"non_substituable", i % 2 == 0}});
    return resultat;
}

// A signed offline QR text of the length the offline issue makes.
QString texteQrHorsLigne() {
    // The prefix has 46 characters and the loop pads it to 357. Each added letter follows from the
    // current length (46 % 26 = 20 gives 'U'), so the text is the same at each call. It is plain
    // ASCII, so its UTF-8 form has 357 bytes too.
    QString texte = u"SVO1.eyJpIjoiQUIxMkNEMzRFRjU2R0g3OElKOTBLTCJ9."_s;
    while (texte.size() < 357)
        texte += QChar(char16_t(u'A' + texte.size() % 26));
    return texte;
}

// Waits for the generated bytes. A failure in the generation has to leave this call as an
// exception, since policeManquante() catches it here.
QByteArray pdf(const Ordonnance& o, const OrdImagesPdf& images = {}) {
    return attendre(genererPdfOrdonnance(o, images));
}

// The document read back; owns the bytes it reads.
struct Lu {
    // The order of these three members matters: the document reads through the buffer and the
    // buffer points at the bytes. They are built in this order and destroyed in reverse, so
    // neither reader outlives what it reads.
    QByteArray octets;
    QBuffer tampon;
    QPdfDocument document;

    // The bytes are moved into the member first, and the buffer then takes the address of that
    // member, not of the parameter, which is gone after the call.
    explicit Lu(QByteArray donnees) : octets(std::move(donnees)), tampon(&octets) {
        tampon.open(QIODevice::ReadOnly);
        // Nothing is checked here: a PDF that does not load has no pages, which shows in the
        // callers' page counts and text searches.
        document.load(&tampon);
    }

    QString texte(int page) { return document.getAllText(page).text(); }
    // The texts of the pages in order, with a line break after each so that the last word of one
    // page does not join the first of the next. A phrase cut by a page break is not found in it.
    QString tout() {
        QString resultat;
        for (int page = 0; page < document.pageCount(); ++page)
            resultat += texte(page) + u'\n';
        return resultat;
    }
};

// What a command-line tool prints for these arguments, failing the test when it fails.
QString lancer(const QString& outil, const QStringList& arguments) {
    // A tool that does not start, runs over 60 seconds, crashes or returns a non-zero code ends
    // the whole test program through qFatal. QVERIFY could not be used in its place, as it returns
    // without a value and this function owes a string.
    QProcess processus;
    processus.start(outil, arguments);
    if (!processus.waitForFinished(60'000) || processus.exitStatus() != QProcess::NormalExit ||
        processus.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(outil), processus.readAllStandardError().constData());
    // Read as UTF-8, which is why the callers pass "-enc UTF-8" to the poppler tools whose output
    // holds accents.
    return QString::fromUtf8(processus.readAllStandardOutput());
}

// The tools that are not installed, as a message naming the packages that bring them.
QString outilsManquants(const QStringList& outils) {
    // An empty result means that the tools were all found in the PATH; callers test for that
    // before they skip. With two missing the text starts "pdffonts, pdfinfo not installed".
    QStringList manquants;
    for (const QString& outil : outils) {
        if (QStandardPaths::findExecutable(outil).isEmpty())
            manquants.append(outil);
    }
    return manquants.isEmpty()
               ? QString()
               : manquants.join(u", "_s) +
                     u" not installed (Debian packages poppler-utils, zbar-tools)"_s;
}

// The file is closed, and so flushed, when `fichier` goes out of scope. A tool started after this
// call therefore reads it complete. A short write counts as a failure too.
void ecrireFichier(const QString& chemin, const QByteArray& octets) {
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size())
        qFatal("cannot write %s", qPrintable(chemin));
}

// A plain rectangle of one colour, encoded in memory: the buffer writes into `octets`, which is
// what the function returns.
QByteArray imagePng(QSize taille, QColor couleur) {
    QImage image(taille, QImage::Format_ARGB32);
    image.fill(couleur);
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    return octets;
}

} // namespace

// Qt Test runs each private slot as a test, with the rows of the matching _data slot where there
// is one. Most of them work on a prescription built in memory; chargerImages() is the one that
// starts the local service.
class TestOrdPdf final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    // Built from the bench, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    ControleOrdonnances _controle{_banc};

    Json controle(const QByteArray& methode, const QString& chemin, const Json& corps = nullptr) {
        return _controle.demander(methode, chemin, corps);
    }

    // The image types asked of the service, in order.
    QStringList imagesDemandees() {
        // Read from the service's journal, keeping the GET requests for fichiers.php and taking
        // their `type` parameter: "fichiers.php?type=logo" gives "logo". The journal also holds
        // what was asked earlier, so a caller notes the size of this list first and looks only at
        // what comes after.
        QStringList types;
        for (const Json& entree : controle("GET", u"/_controle/ordonnances/journal"_s)) {
            const QString cible = QString::fromStdString(entree.value("cible", ""));
            if (entree.value("methode", "") == "GET" && cible.contains(u"fichiers.php"_s))
                types.append(QUrlQuery(QUrl(cible).query()).queryItemValue(u"type"_s));
        }
        return types;
    }

private Q_SLOTS:
    void initTestCase() {
        // An hour east of UTC: the issue date shows in local time, the expiry as stored.
        qputenv("TZ", "Africa/Douala");
        // Makes the C library take up the new TZ; some of its conversion functions are not bound
        // to read the variable again by themselves.
        tzset();
    }

    // Called before each test and each data row. It puts the default fonts back, so a test that
    // stopped halfway with another font folder does not affect the next one.
    void init() { definirPolicesPdfPourTests(); }

    // The printed texts, as a PDF reader copies them out.
    void textes_data() {
        // The changes travel as JSON text, a type QtTest can hold in a column, and textes() parses
        // them back. `presents` must be found in the printed text and `absents` must not.
        QTest::addColumn<QByteArray>("changements");
        QTest::addColumn<QStringList>("presents");
        QTest::addColumn<QStringList>("absents");
        // Adds one row; a case with nothing to exclude leaves `absents` empty.
        const auto ligne = [](const char* nom, const Json& changements, QStringList presents,
                              QStringList absents = {}) {
            QTest::newRow(nom) << QByteArray::fromStdString(changements.dump()) << presents
                               << absents;
        };
        // Issued at 23:30 UTC on 31 March, which is 00:30 on 1 April in Douala, hence the printed
        // 01/04/2026. The PIN is a string and keeps its leading zeros, and the address is printed
        // without its protocol.
        ligne("en-tête et pied", {{"pin", "0042"}, {"date_emission", "2026-03-31T23:30:00Z"}},
              {u"Dr Mballa Irène"_s, u"Pédiatrie"_s, u"N° d’Ordre / Council no. : CM-OM-4521"_s,
               u"Clinique des Palmiers"_s, u"12 rue Joss, Douala"_s,
               u"Tél. / Phone : +237 699 00 11 22"_s, u"ORDONNANCE"_s, u"PRESCRIPTION"_s,
               u"Date : 01/04/2026"_s, u"Code PIN : 0042"_s,
               u"Vérifier / Verify : v.example/o/AB12CD34EF56GH78IJ90KL"_s,
               u"Valable jusqu’au / Valid until : 01/04/2026"_s,
               u"Ordonnance électronique Sorvane : scannez le QR code pour vérifier son"_s,
               u"Non renouvelable / No refill"_s, u"Signature"_s},
              {u"ANNULÉE"_s, u"https://"_s});
        // The expiry at 23:30 UTC would already be 2 April in local time; 01/04/2026 shows that it
        // is not converted. An address that has no protocol to remove is printed unchanged.
        ligne("sans PIN, adresse sans protocole",
              {{"url", "v.example/o/ID"}, {"expire_le", "2026-04-01T23:30:00Z"}},
              {u"Vérifier / Verify : v.example/o/ID"_s,
               u"Valable jusqu’au / Valid until : 01/04/2026"_s},
              {u"Code PIN"_s});
        // The English word follows the number: "1 time" here, "3 times" in the next row.
        ligne("un renouvellement", {{"renouvellements", 1}},
              {u"À renouveler 1 fois / Refill 1 time"_s}, {u"1 times"_s});
        ligne("trois renouvellements", {{"renouvellements", 3}},
              {u"À renouveler 3 fois / Refill 3 times"_s});
        // With an empty reason the mention and its dash are still printed. The check looks for a
        // substring, so it says nothing about what follows the dash.
        ligne("annulée sans motif", {{"statut", "annulee"}, {"motif_annulation", ""}},
              {u"ANNULÉE / CANCELLED –"_s});
        ligne("annulée avec motif", {{"statut", "annulee"}, {"motif_annulation", "Erreur"}},
              {u"ANNULÉE / CANCELLED – Erreur"_s});
        // A null patient keeps the "Patient :" label, to be filled in, without a name or an age
        // unit.
        ligne("sans patient", {{"patient", nullptr}}, {u"Patient :"_s},
              {u"Ndzi"_s, u" ans / years"_s});
        // An age in months has its own bilingual unit, and 7.25 is printed with a decimal comma:
        // "7,25 kg".
        ligne("nourrisson",
              {{"patient",
                {{"nom", "Bébé Nkou"},
                 {"age", 5},
                 {"age_unite", "mois"},
                 {"poids_kg", 7.25},
                 {"sexe", "F"}}}},
              {u"Patient : Bébé Nkou, 5 mois / months, 7,25 kg, F"_s});
        // A whole weight loses its decimals, 12.0 giving "12 kg". This patient has no age, so
        // neither a number nor a unit may stand between name and weight.
        ligne("poids rond", {{"patient", {{"nom", "P"}, {"poids_kg", 12.0}}}},
              {u"Patient : P, 12 kg"_s}, {u" ans / years"_s});
        // The unchanged document: the line gets its number, the details are joined by " · ", and
        // duration and quantity share one printed line.
        ligne("ligne complète", Json::object(),
              {u"1. Paracétamol 500 mg"_s, u"paracétamol · comprimé · boîte de 16"_s,
               u"1 comprimé 3 fois par jour"_s,
               u"Durée / Duration : 5 jours Quantité / Quantity : 1"_s,
               u"Patient : Ndzi Paul, 34 ans / years"_s},
              {u"Non substituable"_s});
        // With no "dci" key the details start at the form: "· gélule" must not appear, as it would
        // mean a separator left in front. With no duration, its label goes too and the quantity
        // stands alone.
        ligne("DCI vide, non substituable",
              {{"lignes", Json::array({{{"libelle", "Doliprane"},
                                        {"forme", "gélule"},
                                        {"conditionnement", "boîte de 8"},
                                        {"quantite", "2"},
                                        {"non_substituable", true}}})}},
              {u"gélule · boîte de 8"_s, u"Quantité / Quantity : 2"_s,
               u"Non substituable / Do not substitute"_s},
              {u"Durée"_s, u"· gélule"_s});
    }

    void textes() {
        QFETCH(QByteArray, changements);
        QFETCH(QStringList, presents);
        QFETCH(QStringList, absents);
        Lu lu(pdf(ordonnance(Json::parse(changements.toStdString()))));
        // These cases are all short enough for one page. A second page here would mean that the
        // layout has grown.
        QCOMPARE(lu.document.pageCount(), 1);
        const QString texte = lu.tout();
        for (const QString& attendu : presents)
            QVERIFY2(texte.contains(attendu), qPrintable(attendu + u"\n---\n"_s + texte));
        for (const QString& interdit : absents)
            QVERIFY2(!texte.contains(interdit), qPrintable(interdit + u"\n---\n"_s + texte));
    }

    // Page size by paper format, a counter only on a document of several pages, and a line
    // taller than a page split between its printed lines.
    void pages() {
        // A4 is 210 x 297 mm, or 595.28 x 841.89 points, which rounds to 595 x 842; A5 is 148 x
        // 210 mm and rounds to 420 x 595.
        Lu a4(pdf(ordonnance({{"format_papier", "A4"}})));
        QCOMPARE(a4.document.pageCount(), 1);
        QCOMPARE(a4.document.pagePointSize(0).toSize(), QSize(595, 842));
        QVERIFY(!a4.texte(0).contains(u"1/1"_s));
        Lu a5(pdf(ordonnance()));
        QCOMPARE(a5.document.pagePointSize(0).toSize(), QSize(420, 595));

        // A5 texts are 0.88 of the A4 ones.
        const auto hauteurNom = [](Lu& lu) {
            // The same name in the same face has a width proportional to its font size, so the
            // ratio of the two widths is the ratio of the sizes. The band from 0.87 to 0.89 leaves
            // room for rounding in the measure.
            const QString nom = u"Dr Mballa Irène"_s;
            const QPdfSelection selection =
                lu.document.getSelectionAtIndex(0, int(lu.texte(0).indexOf(nom)), int(nom.size()));
            return selection.boundingRectangle().width();
        };
        const double rapport = hauteurNom(a5) / hauteurNom(a4);
        QVERIFY2(rapport > 0.87 && rapport < 0.89, qPrintable(QString::number(rapport)));

        // Nine lines do not fit on one A5 page. The last one has to be on page 2, and both pages
        // carry the counter and the footer.
        Lu longue(pdf(ordonnance({{"lignes", lignes(9)}})));
        QCOMPARE(longue.document.pageCount(), 2);
        QVERIFY(longue.texte(0).contains(u"1/2"_s));
        QVERIFY(longue.texte(1).contains(u"2/2"_s));
        QVERIFY(longue.texte(1).contains(u"Médicament 9"_s));
        for (int page = 0; page < 2; ++page) // the footer on every page
            QVERIFY(longue.texte(page).contains(u"Valable jusqu’au"_s));

        // A number of two digits must stay next to its label in the text, without being cut or
        // overlapping it.
        Lu dix(pdf(ordonnance({{"format_papier", "A4"}, {"lignes", lignes(10)}})));
        QVERIFY(dix.tout().contains(u"10. Médicament 10"_s));

        // A label of a few thousand characters, with and without spaces.
        const std::string mot(3000, 'x');
        std::string phrase;
        for (int i = 0; i < 900; ++i)
            phrase += "mot" + std::to_string(i) + ' ';
        Lu geante(pdf(ordonnance({{"lignes", Json::array({{{"libelle", mot}},
                                                          {{"libelle", phrase}},
                                                          {{"libelle", "Dernière"}}})}})));
        QVERIFY(geante.document.pageCount() >= 3);
        const QString texte = geante.tout();
        // The last word of the long label and the short line after it prove that nothing was
        // dropped on the way through the pages.
        QVERIFY(texte.contains(u"mot899"_s));
        QVERIFY(texte.contains(u"Dernière"_s));
        // The counter of the third page carries the real total, for example "3/5" on five pages;
        // the check on the page count above makes sure that there is a third page.
        QVERIFY(texte.contains(u"3/%1"_s.arg(geante.document.pageCount())));
    }

    // The three faces are embedded; the metadata carry the title, creator and author.
    void policesEtMetadonnees() {
        const QByteArray octets = pdf(ordonnance({{"statut", "annulee"}, {"pin", "0042"}}));
        // Counted in the raw bytes, which works as long as the font dictionaries are written
        // uncompressed. /FontFile2 is the entry for an embedded TrueType program, so equal counts
        // mean one embedded font per descriptor.
        const qsizetype descripteurs = octets.count("/Type /FontDescriptor");
        QCOMPARE(descripteurs, 3);
        QCOMPARE(octets.count("/FontFile2"), descripteurs);

        Lu lu(octets);
        // These come from the document information, where Creator is the program and Author the
        // person.
        QCOMPARE(lu.document.metaData(QPdfDocument::MetaDataField::Title).toString(),
                 u"Ordonnance AB12CD34EF56GH78IJ90KL"_s);
        QCOMPARE(lu.document.metaData(QPdfDocument::MetaDataField::Creator).toString(),
                 u"Sorvane – The Plumwick Group"_s);
        QCOMPARE(lu.document.metaData(QPdfDocument::MetaDataField::Author).toString(),
                 u"Dr Mballa Irène"_s);
        // The XMP packet repeats them under other names: dc:creator is the author, and the program
        // is xmp:CreatorTool. The bytes E2 80 93 below are the en dash in UTF-8.
        QVERIFY(octets.contains("<dc:creator><rdf:Seq><rdf:li>Dr Mballa Irène</rdf:li>"));
        QVERIFY(octets.contains(
            "<xmp:CreatorTool>Sorvane \xE2\x80\x93 The Plumwick Group</xmp:CreatorTool>"));
    }

    // As poppler's tools read it: the three Roboto faces embedded with their Unicode maps,
    // the author in the document information, and the text layer holding the letters as
    // typed (no ligature glyph in place of "fi", "ff", "fl"), so a search finds the words.
    void luParPoppler() {
        if (const QString manque = outilsManquants({u"pdffonts"_s, u"pdfinfo"_s, u"pdftotext"_s});
            !manque.isEmpty())
            QSKIP(qPrintable(manque));
        // Removed with its content at the end of the test.
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(u"ordonnance.pdf"_s);
        // The wording is chosen for its letter pairs: "Difflam", "affiché", "Fluconazole",
        // "efficace" and "souffle" are where a font would put an "ff", "fi" or "fl" ligature.
        ecrireFichier(
            chemin,
            pdf(ordonnance({{"statut", "annulee"},
                            {"motif_annulation", "Difflam affiché par erreur"},
                            {"renouvellements", 2},
                            {"lignes", Json::array({{{"libelle", "Fluconazole 150 mg"},
                                                     {"dci", "fluconazole"},
                                                     {"posologie", "Renouvellement si besoin, "
                                                                   "efficace en souffle"}}})}})));

        const QStringList lignesPolices =
            lancer(u"pdffonts"_s, {chemin}).split(u'\n', Qt::SkipEmptyParts);
        QStringList faces;
        // The first two lines are the column titles and the dashes under them.
        for (const QString& ligne : lignesPolices.mid(2)) {
            // name, type (may hold spaces), encoding, emb, sub, uni, object, generation
            const QStringList champs = ligne.split(u' ', Qt::SkipEmptyParts);
            // Fields are counted from the end because the type may take two words.
            // "ABCDEF+Roboto-Bold CID TrueType Identity-H yes yes yes 12 0" has 9 fields: 9 - 5 =
            // 4 is `emb` and 9 - 3 = 6 is `uni`.
            QVERIFY2(champs.size() >= 8, qPrintable(ligne));
            // Drops the prefix of a subset font: "ABCDEF+Roboto-Bold" gives "Roboto-Bold". A name
            // without '+' is kept whole.
            faces.append(champs.first().section(u'+', -1));
            QCOMPARE(champs[champs.size() - 5], u"yes"_s); // embedded
            QCOMPARE(champs[champs.size() - 3], u"yes"_s); // with a Unicode map
        }
        // Sorted so that the order of the fonts in the file does not matter. Comparing the whole
        // list also rules out a fourth font or the same face embedded twice.
        faces.sort();
        QCOMPARE(faces, (QStringList{u"Roboto-Bold"_s, u"Roboto-Italic"_s, u"Roboto-Regular"_s}));

        // Each line is cut at its first colon only, so a value that holds colons itself, such as a
        // time, stays whole; trimming removes the padding that aligns the values.
        QHash<QString, QString> informations;
        for (const QString& ligne :
             lancer(u"pdfinfo"_s, {u"-enc"_s, u"UTF-8"_s, chemin}).split(u'\n', Qt::SkipEmptyParts))
            informations.insert(ligne.section(u':', 0, 0), ligne.section(u':', 1).trimmed());
        QCOMPARE(informations.value(u"Author"_s), u"Dr Mballa Irène"_s);
        QCOMPARE(informations.value(u"Title"_s), u"Ordonnance AB12CD34EF56GH78IJ90KL"_s);
        QCOMPARE(informations.value(u"Creator"_s), u"Sorvane – The Plumwick Group"_s);

        // The final "-" sends the text to standard output, where lancer() reads it.
        const QString texte = lancer(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, chemin, u"-"_s});
        for (const QString& attendu :
             {u"Renouvellement si besoin, efficace en souffle"_s, u"Fluconazole 150 mg"_s,
              u"Refill 2 times"_s, u"Difflam affiché par erreur"_s, u"Vérifier / Verify"_s})
            QVERIFY2(texte.contains(attendu), qPrintable(attendu + u"\n---\n"_s + texte));
        // U+FB00 to U+FB06 are the Latin ligature characters, U+FB01 being "fi" as a single
        // character. A reader who types two letters would not find a word that holds one.
        for (const QChar c : texte)
            QVERIFY2(c.unicode() < 0xFB00 || c.unicode() > 0xFB06, qPrintable(texte));
    }

    // The QR code is drawn as vector shapes (no picture) of the offline QR text or the
    // address, its dark modules filling the side for the format (the light margin around
    // lies outside), and reads back module by module and with a scanner on the whole page.
    void codeQr_data() {
        // `cote` and `marge` are in points. The side depends on the content as well as the format:
        // the long offline text has more modules and gets a larger square than the address.
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("horsLigne");
        QTest::addColumn<double>("cote");
        QTest::addColumn<double>("marge");
        QTest::newRow("A4 hors ligne") << u"A4"_s << true << 38 * mm << 16 * mm;
        QTest::newRow("A5 hors ligne") << u"A5"_s << true << 34 * mm << 11 * mm;
        QTest::newRow("A4 en ligne") << u"A4"_s << false << 26 * mm << 16 * mm;
        QTest::newRow("A5 en ligne") << u"A5"_s << false << 22 * mm << 11 * mm;
    }

    void codeQr() {
        QFETCH(QString, format);
        QFETCH(bool, horsLigne);
        QFETCH(double, cote);
        QFETCH(double, marge);
        Json changements{{"format_papier", format.toStdString()}};
        // With no "qr" key in the document the code must hold the address, the same for each
        // format.
        const QString texte = horsLigne ? texteQrHorsLigne() : ordonnance().url();
        if (horsLigne)
            changements["qr"] = texte.toStdString();
        const QByteArray octets = pdf(ordonnance(changements));
        // A picture would be embedded as an image object. No doctor's images are passed here, so
        // none is expected from elsewhere.
        QVERIFY(!octets.contains("/Subtype /Image"));

        const QByteArray utf8 = texte.toUtf8();
        // The expected code, made again from the same text: version 0 takes the smallest size that
        // fits, with correction level M. The printed one must use the same settings, or the
        // comparison of modules fails.
        QRcode* code = QRcode_encodeData(
            int(utf8.size()), reinterpret_cast<const unsigned char*>(utf8.data()), 0, QR_ECLEVEL_M);
        QVERIFY(code);
        // Modules along one side, without the light margin. The 357 bytes need version 14, which
        // has 73.
        const int n = code->width;

        // Rendered at 6 pixels a point; the dark modules' bounds are the code's side, at the
        // left margin of the footer.
        Lu lu(octets);
        const double echelle = 6;
        const QSizeF page = lu.document.pagePointSize(0);
        const QImage image =
            lu.document.render(0, (page * echelle).toSize()).convertToFormat(QImage::Format_ARGB32);
        // The alpha test is needed because the page is rendered on a transparent ground: an empty
        // pixel is black with alpha 0 and would pass for dark by its lightness alone.
        const auto sombre = [&](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return c.alpha() > 128 && c.lightness() < 100;
        };
        // Starts empty and grows to enclose each dark pixel of the search window.
        QRect bornes;
        // The window is the expected square with 2 points more on the left and right and 15 above.
        // For the offline code on A4 it covers columns 260 to 929. Other dark marks inside it
        // would widen the bounds and fail the test.
        const int x0 = int((marge - 2) * echelle), x1 = int((marge + cote + 2) * echelle);
        const int y0 = int((page.height() - marge - cote - 15) * echelle);
        const int y1 = int((page.height() - marge) * echelle);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (sombre(x, y))
                    bornes |= QRect(x, y, 1, 1);
        // The size of a module in pixels: 107.7 / 73 * 6, about 8.9, for the offline code on A4.
        const double module = cote / n * echelle;
        // Less than one module of difference is allowed, so a light margin counted inside the
        // side, or a missing row or column, is noticed.
        for (const int cotePixels : {bornes.width(), bornes.height()})
            QVERIFY2(qAbs(cotePixels - cote * echelle) < module,
                     qPrintable(u"%1 vs %2"_s.arg(cotePixels).arg(cote * echelle)));
        // 3 pixels are half a point.
        QVERIFY(qAbs(bornes.left() - marge * echelle) < 3);
        int differents = 0;
        for (int ligne = 0; ligne < n; ++ligne)
            for (int colonne = 0; colonne < n; ++colonne) {
                // libqrencode stores one byte per module, row after row, with the colour in the
                // lowest bit and the module's role in the others, hence the mask.
                const bool attendu = code->data[ligne * n + colonne] & 1;
                // Sampled at the centre of the module, away from its smoothed edges. Column 0 at
                // 8.9 pixels a module is read 4 pixels from the left bound.
                const int x = bornes.left() + int((colonne + 0.5) * module);
                const int y = bornes.top() + int((ligne + 0.5) * module);
                differents += sombre(x, y) != attendu;
            }
        QRcode_free(code);
        // Differences are added up rather than stopped at the first, so the message tells one
        // stray module from a wholly different code.
        QCOMPARE(differents, 0);

        // A scanner finds it on the page as printed, with the texts and rules around it.
        if (const QString manque = outilsManquants({u"zbarimg"_s}); !manque.isEmpty())
            QSKIP(qPrintable(manque));
        // Reached only with zbarimg installed, after the module comparison has passed. The page is
        // drawn on white at 4 pixels a point, 288 dpi, since a scanner needs light around the dark
        // modules.
        QImage imprimee((page * 4).toSize(), QImage::Format_RGB32);
        imprimee.fill(Qt::white);
        QPainter peintre(&imprimee);
        peintre.drawImage(0, 0, lu.document.render(0, imprimee.size()));
        peintre.end();
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(u"page.png"_s);
        QVERIFY(imprimee.save(chemin));
        // "--raw" prints the content without the name of the code type in front. Each code found
        // gives its own output, so equality also means that the page holds no second one.
        QCOMPARE(lancer(u"zbarimg"_s, {u"--quiet"_s, u"--raw"_s, chemin}).trimmed(), texte);
    }

    // Images that decode are printed; bytes that do not are left out without failing.
    void images() {
        const QByteArray bonne = imagePng(QSize(40, 20), Qt::darkBlue);
        const QByteArray avecImages =
            pdf(ordonnance(), OrdImagesPdf(bonne, bonne, imagePng(QSize(30, 30), Qt::red)));
        // Only a lower bound: two of the three images have the same bytes, so this input does not
        // fix the number of image objects.
        QVERIFY(avecImages.count("/Subtype /Image") >= 1);
        // Three kinds of unusable data: text, nothing at all and a single byte. The page must
        // still be complete, down to the signature label.
        const QByteArray illisibles = pdf(
            ordonnance(), OrdImagesPdf(QByteArray("pas une image"), QByteArray(), QByteArray("x")));
        QVERIFY(!illisibles.contains("/Subtype /Image"));
        QVERIFY(Lu(illisibles).tout().contains(u"Signature"_s));
    }

    // A font that cannot be loaded fails to the caller.
    void policeManquante() {
        // Only the regular and bold faces are copied, so the folder lacks the italic one.
        QTemporaryDir dossier;
        for (const QString& nom : {u"Roboto-Regular.ttf"_s, u"Roboto-Bold.ttf"_s})
            QVERIFY(QFile::copy(u":/fonts/"_s + nom, dossier.filePath(nom)));
        definirPolicesPdfPourTests(dossier.path());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, pdf(ordonnance()));
        // Back to the default fonts before the folder is deleted. The PDF made next shows that the
        // failed load leaves nothing behind that would block a later one.
        definirPolicesPdfPourTests();
        QVERIFY(!pdf(ordonnance()).isEmpty());
    }

    // The doctor's images come from the service's map when it holds them, else from the
    // service once per type; a failure gives nothing and leaves the map as it was.
    void chargerImages() {
        // The order counts: the service has to run before its address can be read, and the
        // variable has to be set before the constants are reloaded.
        _banc.activerCle();
        _banc.demarrerService();
        qputenv("SORVANE_SERVICE_LOCAL", _banc.service().base().toString().toUtf8());
        constantes::recharger();
        const Json session = controle("POST", u"/apps/sorvane/API/ordonnances/connexion.php"_s,
                                      Json{{"email", "medecin.verifie@exemple.cm"},
                                           {"mot_de_passe", "ordonnance-12"},
                                           {"appareil", "Sorvane linux"}});
        // The session is opened with the token and the doctor from the login above, so the image
        // requests below are made as that doctor.
        attendre(OrdSession::instance().ouvrir(
            QString::fromStdString(session.value("jeton", "")),
            std::make_shared<const Medecin>(Medecin::fromJson(session["medecin"]))));

        // A failure: nothing, and nothing kept.
        OrdApi::cacheImages().clear();
        // Makes the requests for fichiers.php answer 500 until the call with "retirer" lifts it.
        controle("POST", u"/_controle/ordonnances/forcer"_s,
                 Json{{"chemin", "fichiers.php"}, {"statut", 500}, {"erreur", "interne"}});
        const OrdImagesPdf rien = attendre(OrdImagesPdf::charger());
        QVERIFY(!rien.signature() && !rien.cachet() && !rien.logo());
        // An entry without a value would mean "the service has none" and stop later requests.
        // After a failure there must be no entry at all, so that the next load asks again.
        QVERIFY(OrdApi::cacheImages().empty());
        controle("POST", u"/_controle/ordonnances/forcer"_s,
                 Json{{"chemin", "fichiers.php"}, {"retirer", true}});

        // Put in the map beforehand, so this type must not be asked of the service.
        const QByteArray logoStructure = imagePng(QSize(10, 10), Qt::green);
        OrdApi::cacheImages()[u"logo_structure"_s] = logoStructure;
        // The journal already holds the requests of the failed load; only those after this point
        // count.
        const qsizetype debut = imagesDemandees().size();
        // Loaded twice on purpose: the second round has to be served from the map.
        for (int fois = 0; fois < 2; ++fois) {
            const OrdImagesPdf images = attendre(OrdImagesPdf::charger());
            // The first four bytes of any PNG file.
            QVERIFY(images.signature() && images.signature()->startsWith("\x89PNG"));
            QVERIFY(images.cachet() && !images.cachet()->isEmpty());
            QCOMPARE(images.logo(), std::optional<QByteArray>(logoStructure));
        }
        QStringList demandees = imagesDemandees().mid(debut);
        demandees.sort();
        // Three requests for two loads. "logo" is asked although the structure's logo is there and
        // wins, and "logo_structure" is not asked.
        QCOMPARE(demandees, (QStringList{u"cachet"_s, u"logo"_s, u"signature"_s}));
        // The service has no such logo, and this absence is kept as an entry without a value; that
        // is why the second load did not ask again.
        QVERIFY(OrdApi::cacheImages().at(u"logo"_s) == std::nullopt);
        QCOMPARE(OrdApi::cacheImages().at(u"logo_structure"_s).value_or(QByteArray()),
                 logoStructure);

        // Without a structure logo the doctor's own is printed.
        OrdApi::cacheImages()[u"logo_structure"_s] = std::nullopt;
        // The added "2" makes these bytes differ from the structure's logo, so the comparison
        // shows which of the two was chosen.
        OrdApi::cacheImages()[u"logo"_s] = logoStructure + "2";
        QCOMPARE(attendre(OrdImagesPdf::charger()).logo().value_or(QByteArray()),
                 logoStructure + "2");
    }

    // Pictures of the pages for a reader's eye, when SORVANE_CAPTURES names a folder.
    void captures() {
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES is not set");
        // Creates the parent folders too, and does nothing harmful when the folder exists.
        QDir().mkpath(dossier);
        const QByteArray png = imagePng(QSize(60, 30), QColor(0x03, 0x6A, 0x9C));
        const OrdImagesPdf images(png, imagePng(QSize(40, 40), Qt::darkRed),
                                  imagePng(QSize(50, 50), QColor(0xC9, 0xDC, 0xE8)));
        // Writes one PNG per page, numbered from 1 after the prefix: "pdf_long_page" gives
        // pdf_long_page1.png, pdf_long_page2.png and so on.
        const auto enregistrer = [&](const QByteArray& octets, const QString& prefixe) {
            Lu lu(octets);
            for (int page = 0; page < lu.document.pageCount(); ++page) {
                // 2 pixels a point, about 840 x 1190 for A5. The white ground stands for the
                // paper, as the rendered page is transparent where nothing is printed.
                QImage image((lu.document.pagePointSize(page) * 2).toSize(), QImage::Format_ARGB32);
                image.fill(Qt::white);
                QPainter peintre(&image);
                peintre.drawImage(0, 0, lu.document.render(page, image.size()));
                peintre.end();
                // On failure QVERIFY leaves the lambda only, so the next document is still drawn.
                QVERIFY(image.save(dossier + u"/%1%2.png"_s.arg(prefixe).arg(page + 1)));
            }
        };
        // An A5 page with the optional parts filled in: offline QR code, PIN, refills, and an
        // infant with weight and sex.
        enregistrer(pdf(ordonnance({{"qr", texteQrHorsLigne().toStdString()},
                                    {"pin", "0042"},
                                    {"renouvellements", 2},
                                    {"patient",
                                     {{"nom", "Bébé Nkou"},
                                      {"age", 5},
                                      {"age_unite", "mois"},
                                      {"poids_kg", 7.25},
                                      {"sexe", "F"}}}}),
                        images),
                    u"pdf_page"_s);
        // A cancelled A4 prescription of 24 lines, to look at the page breaks and the cancellation
        // mention.
        enregistrer(pdf(ordonnance({{"format_papier", "A4"},
                                    {"statut", "annulee"},
                                    {"motif_annulation", "Erreur de posologie"},
                                    {"lignes", lignes(24)}}),
                        images),
                    u"pdf_long_page"_s);
    }
};

// Makes the main() that runs the slots. The .moc file is included after it because the Q_OBJECT
// class is declared in a .cpp file, where its generated code needs to see the class.
QTEST_MAIN(TestOrdPdf)
#include "test_ord_pdf.moc"
