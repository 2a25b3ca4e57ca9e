// The services document: how its values read, which documents are refused, which copy
// shows (built-in, cached, served) and what is cached.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/json_utils.h"
#include "donnees/solutions/solutions_donnees.h"
#include "noyau/preferences.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// Checks SolutionsContenu::fromJson() on hand-written documents, then SolutionsDonnees::local()
// and serveur() against a local test service and the preference store. The helpers build a valid
// document and vary one thing in it: its version, its accroche or its raw JSON. The cache is the
// state that the tests share, so each row starts from a reset store. Versions are set relative to
// the shipped document wherever local() has to choose, because the higher version wins and a tie
// goes to the cache.
const QString documentServi = u"solutionsJSON.php"_s;

// A valid document: no service, no project, an empty contact.
Json minimal(Json version = 1) {
    // The sections are given explicitly as array() and object(): a default Json value would be
    // null, and fromJson() refuses a section of the wrong type.
    return Json{{"version", std::move(version)},
                {"services", Json::array()},
                {"realisations", Json::array()},
                {"contact", Json::object()}};
}

// The version is a Json value and not an integer, so a caller can pass 5 or the text "6" and test
// both forms that a document may carry.
Json avecAccroche(Json version, const std::string& accroche) {
    Json document = minimal(std::move(version));
    document["accroche"] = accroche;
    return document;
}

// JSON written with single quotes, for legibility.
QByteArray js(const char* texte) {
    // Every single quote is replaced, so the text passed in can't contain an apostrophe of its
    // own.
    return QByteArray(texte).replace('\'', '"');
}

// Read from the file itself and not through local(), which gives the tests an independent value to
// compare with. A file that can't be opened gives -1, which asset() rejects because it wants a
// version above 0.
std::int64_t versionAsset() {
    QFile fichier(SolutionsDonnees::cheminAsset);
    if (!fichier.open(QIODevice::ReadOnly))
        return -1;
    return SolutionsContenu::fromJson(json_utils::decodeJsonBytes(fichier.readAll())).version();
}

void mettreEnCache(const QString& texte) {
    // A failed QVERIFY leaves this helper only: the failure is recorded, but the calling test goes
    // on.
    QVERIFY(Preferences::instance().ecrireTexte(SolutionsDonnees::cleCache, texte));
}

QString cache() {
    // A missing entry comes back as a null QString, which QCOMPARE treats as equal to the null
    // copy of the row "sans copie" in local_data().
    return Preferences::instance().lireTexte(SolutionsDonnees::cleCache).value_or(QString());
}

} // namespace

class TestSolutionsDonnees final : public QObject {
    Q_OBJECT

    BancEssai _banc;

private Q_SLOTS:
    void initTestCase() {
        _banc.demarrerService();
        // Set once for the whole run, and short because the row "sans réponse" of serveur_data()
        // gets no answer and can end only by giving up.
        SolutionsDonnees::definirDelai(500ms);
    }
    // Qt Test calls this before each data row, not just each test function. Rows that expect no
    // cached copy, as in asset() or "sans copie", depend on it.
    void init() { _banc.reinitialiser(); }

    void version_data() {
        QTest::addColumn<QByteArray>("valeur"); // JSON text; empty: no "version" at all
        QTest::addColumn<qint64>("attendue");
        QTest::newRow("entier") << "7"_ba << qint64(7);
        QTest::newRow("texte") << "\"7\""_ba << qint64(7);
        // The JSON type counts, not the numeric value: 7.0 is parsed as a floating-point number
        // and so gives 0, although it equals 7.
        QTest::newRow("réel entier") << "7.0"_ba << qint64(0);
        QTest::newRow("réel") << "7.5"_ba << qint64(0);
        QTest::newRow("texte non entier") << "\"x\""_ba << qint64(0);
        QTest::newRow("texte réel") << "\"7.5\""_ba << qint64(0);
        QTest::newRow("booléen") << "true"_ba << qint64(0);
        QTest::newRow("null") << "null"_ba << qint64(0);
        QTest::newRow("absente") << QByteArray() << qint64(0);
    }
    void version() {
        QFETCH(QByteArray, valeur);
        QFETCH(qint64, attendue);
        // The version starts at 1, which no row expects, so a result of 7 or 0 has to come from
        // the value put in or from its absence.
        Json document = minimal();
        if (valeur.isEmpty())
            document.erase("version");
        else
            document["version"] = Json::parse(valeur.toStdString());
        QCOMPARE(SolutionsContenu::fromJson(document).version(), attendue);
    }

    void invalide_data() {
        QTest::addColumn<QByteArray>("texte");
        QTest::addColumn<QString>("message");
        // Two messages split the refusals: this one for a root or a list entry that is not an
        // object, the next for a top-level section that is absent or of the wrong type.
        const QString objet = u"solutions.json : objet attendu"_s;
        const QString manquant = u"solutions.json : services, realisations ou contact manquant"_s;
        QTest::newRow("liste") << "[]"_ba << objet;
        QTest::newRow("texte") << "\"solutions\""_ba << objet;
        QTest::newRow("services objet")
            << js("{'services':{},'realisations':[],'contact':{}}") << manquant;
        QTest::newRow("sans contact") << js("{'services':[],'realisations':[]}") << manquant;
        QTest::newRow("contact liste")
            << js("{'services':[],'realisations':[],'contact':[]}") << manquant;
        QTest::newRow("sans réalisations") << js("{'services':[],'contact':{}}") << manquant;
        // The first service is valid and the second is a bare text, so the row passes only if
        // entries after the first are checked too.
        QTest::newRow("service texte")
            << js("{'services':[{'icone':'web'},'web'],'realisations':[],'contact':{}}") << objet;
        QTest::newRow("réalisation nulle")
            << js("{'services':[],'realisations':[null],'contact':{}}") << objet;
    }
    void invalide() {
        QFETCH(QByteArray, texte);
        QFETCH(QString, message);
        try {
            // Only ErreurFormat counts as a refusal. Another exception, from decoding for
            // instance, is not caught here and can't pass for one.
            SolutionsContenu::fromJson(json_utils::decodeJsonBytes(texte));
            QFAIL("document accepté");
        } catch (const SolutionsContenu::ErreurFormat& erreur) {
            QCOMPARE(QString::fromUtf8(erreur.what()), message);
        }
    }

    // Texts kept as written, addresses trimmed, and only the boolean false hides a project.
    void lecture() {
        // The values have deliberately wrong types: numbers where text is expected become their
        // digits, null becomes an empty text, and an empty service object is still kept as an
        // entry.
        const SolutionsContenu contenu = SolutionsContenu::fromJson(json_utils::decodeJsonBytes(
            js("{'services': [{'icone': 5, 'titre': 'Web'}, {}],"
               " 'realisations': ["
               "   {'nom': ' A ', 'lien': ' https://a.example ', 'actif': 'false'},"
               "   {'nom': 'B', 'actif': false},"
               "   {'nom': 'C', 'actif': null},"
               "   {'nom': null, 'lien': 12}],"
               " 'contact': {'email': ' a@b.c ', 'telephone': '\\t+33 6 ', 'whatsapp': 237,"
               "             'site': null}}")));
        QCOMPARE(contenu.services().size(), 2);
        QCOMPARE(contenu.services().at(0).icone(), u"5"_s);
        QCOMPARE(contenu.services().at(0).titre().pour(u"de"_s), u"Web"_s);
        QCOMPARE(contenu.services().at(1).icone(), QString());
        const QList<SolutionsRealisation>& realisations = contenu.realisations();
        QCOMPARE(realisations.at(0).nom(), u" A "_s);
        // Trimming applies to the contact fields below, not to a project's link, which keeps its
        // outer spaces.
        QCOMPARE(realisations.at(0).lien(), u" https://a.example "_s);
        // The text 'false' is not the boolean false, so this project stays shown, as does the one
        // whose value is null.
        QVERIFY(realisations.at(0).actif());
        QVERIFY(!realisations.at(1).actif());
        QVERIFY(realisations.at(2).actif());
        QCOMPARE(realisations.at(3).nom(), QString());
        QCOMPARE(realisations.at(3).lien(), u"12"_s);
        const SolutionsContact& contact = contenu.contact();
        QCOMPARE(contact.email(), u"a@b.c"_s);
        // The doubled backslash reaches the JSON parser as the escape \t, so the value starts with
        // a real tab. Trimming removes it and the final space but leaves the inner one.
        QCOMPARE(contact.telephone(), u"+33 6"_s);
        QCOMPARE(contact.whatsapp(), u"237"_s);
        QCOMPARE(contact.site(), QString());
        QVERIFY(contact.appel().estVide());
    }

    // pour() read from a document, and from the same document after a trip through the
    // cache, which keeps the order of the texts.
    void pour_data() {
        QTest::addColumn<QByteArray>("texte");
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("langue présente") << js("{'fr':'F','en':'E','de':'D'}") << u"en"_s << u"E"_s;
        QTest::newRow("texte simple, allemand") << js("'Bonjour'") << u"de"_s << u"Bonjour"_s;
        QTest::newRow("anglais seul, français") << js("{'en':'Hello'}") << u"fr"_s << u"Hello"_s;
        QTest::newRow("anglais seul, allemand") << js("{'en':'Hello'}") << u"de"_s << u"Hello"_s;
        // German is absent, so French is taken, and being present it wins even when empty: the
        // result is empty and English is not tried.
        QTest::newRow("français vide, allemand")
            << js("{'fr':'','en':'Hello'}") << u"de"_s << QString();
        // An empty text in the language asked for counts as missing, unlike the empty French
        // fallback of the row above.
        QTest::newRow("vide, repli français")
            << js("{'en':'','fr':'Salut'}") << u"en"_s << u"Salut"_s;
        // With neither the language asked for nor French present, the first text in document order
        // is used, here the German one.
        QTest::newRow("premier dans l'ordre")
            << js("{'de':'Hallo','en':'Hello'}") << u"fr"_s << u"Hallo"_s;
        QTest::newRow("valeurs non textes sautées")
            << js("{'de':5,'it':null,'en':'Hello'}") << u"fr"_s << u"Hello"_s;
        // A number gives no text here, whereas the icone 5 in lecture() is read as "5".
        QTest::newRow("nombre") << "5"_ba << u"fr"_s << QString();
        QTest::newRow("liste") << js("['a']") << u"fr"_s << QString();
    }

    void pour() {
        QFETCH(QByteArray, texte);
        QFETCH(QString, langue);
        QFETCH(QString, attendu);
        // One above the shipped version, so that local() prefers the cached copy; with the default
        // version of 1 it might give the built-in one instead.
        Json document = minimal(versionAsset() + 1);
        document["accroche"] = json_utils::decodeJsonBytes(texte);
        QCOMPARE(SolutionsContenu::fromJson(document).accroche().pour(langue), attendu);
        mettreEnCache(QString::fromStdString(document.dump()));
        const SolutionsContenu lu = attendre(SolutionsDonnees::local());
        // Shows that the document came from the cache before its accroche is compared.
        QCOMPARE(lu.version(), versionAsset() + 1);
        QCOMPARE(lu.accroche().pour(langue), attendu);
    }

    // The shipped copy is a valid document with every kind of content: an invalid one would
    // leave the page turning for ever.
    void asset() {
        // init() has left no cached copy, so local() has only the built-in document to give.
        const SolutionsContenu contenu = attendre(SolutionsDonnees::local());
        QVERIFY(contenu.version() > 0);
        QCOMPARE(contenu.version(), versionAsset());
        QVERIFY(!contenu.accroche().pour(u"de"_s).isEmpty());
        // An exact count: adding or removing a service in the shipped document means changing it
        // here too.
        QCOMPARE(contenu.services().size(), 6);
        QVERIFY(!contenu.realisations().isEmpty());
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            // pour() can fall back to another language, so this asks for something to show in each
            // language, not for a separate translation.
            QVERIFY(!contenu.intro().pour(langue).isEmpty());
            for (const SolutionsService& service : contenu.services())
                QVERIFY(!service.titre().pour(langue).isEmpty());
        }
        QVERIFY(!contenu.contact().email().isEmpty());
        QVERIFY(!contenu.contact().site().isEmpty());
    }

    // Which copy local() gives: the cache when at least as recent, else the built-in one.
    void local_data() {
        QTest::addColumn<QString>("copie"); // null: none
        QTest::addColumn<bool>("depuisCache");
        // The rows are built around the current shipped version, so they still hold when that
        // document gets a new one.
        const std::int64_t asset = versionAsset();
        QTest::newRow("sans copie") << QString() << false;
        QTest::newRow("copie de même version")
            << QString::fromStdString(avecAccroche(asset, "copie").dump()) << true;
        QTest::newRow("copie plus récente, version texte")
            << QString::fromStdString(avecAccroche(std::to_string(asset + 1), "copie").dump())
            << true;
        QTest::newRow("copie plus ancienne")
            << QString::fromStdString(avecAccroche(asset - 1, "copie").dump()) << false;
        QTest::newRow("copie illisible") << u"{\"version\":"_s << false;
        // Well-formed JSON with a version of 99, yet without the three sections: a high version
        // doesn't save an invalid copy.
        QTest::newRow("copie invalide") << u"{\"version\":99}"_s << false;
    }
    void local() {
        QFETCH(QString, copie);
        QFETCH(bool, depuisCache);
        // Tests for null and not for empty, since null is how a row says that nothing is to be
        // cached.
        if (!copie.isNull())
            mettreEnCache(copie);
        const SolutionsContenu contenu = attendre(SolutionsDonnees::local());
        // The accroche "copie" marks the cached document, so comparing it tells which of the two
        // copies was returned.
        QCOMPARE(contenu.accroche().pour(u"fr"_s) == u"copie", depuisCache);
        // A copy that is skipped stays in the store.
        QCOMPARE(cache(), copie);
    }

    // What the service's answer gives, and what is cached then.
    void serveur_data() {
        QTest::addColumn<QString>("mode");     // the stand-in's answer
        QTest::addColumn<QByteArray>("corps"); // served document
        QTest::addColumn<qint64>("versionAffiche");
        QTest::addColumn<bool>("accepte");
        const std::string accroche = "MÃ©dicaments"; // doubly encoded: cached repaired
        const QByteArray version5 = QByteArray::fromStdString(avecAccroche(5, accroche).dump());
        QTest::newRow("même version") << u"normal"_s << version5 << qint64(5) << true;
        QTest::newRow("plus récente")
            << u"normal"_s << QByteArray::fromStdString(avecAccroche("6", accroche).dump())
            << qint64(5) << true;
        // The document served has version 5 and the one shown has 6, so it is refused. At equal
        // versions, as in the first row, it is accepted.
        QTest::newRow("plus ancienne") << u"normal"_s << version5 << qint64(6) << false;
        // From here on the version shown is 1, below those served, so a refusal can come only from
        // the failure under test and not from the version.
        QTest::newRow("statut 500") << u"erreur500"_s << version5 << qint64(1) << false;
        QTest::newRow("JSON malformé") << u"json_malforme"_s << version5 << qint64(1) << false;
        QTest::newRow("document invalide")
            << u"normal"_s << "{\"version\":9}"_ba << qint64(1) << false;
        QTest::newRow("sans réponse") << u"bloque"_s << version5 << qint64(1) << false;
    }
    void serveur() {
        QFETCH(QString, mode);
        QFETCH(QByteArray, corps);
        QFETCH(qint64, versionAffiche);
        QFETCH(bool, accepte);
        const QString avant = QString::fromStdString(avecAccroche(1, "avant").dump());
        // A recognisable copy is cached first, so that a refused answer can be shown to leave it
        // untouched.
        mettreEnCache(avant);
        _banc.servir(documentServi, corps);
        QVERIFY(_banc.service().simuler(documentServi, mode));
        // Only the version of the displayed document varies between rows; the rest is the empty
        // minimum.
        const SolutionsContenu affiche = SolutionsContenu::fromJson(minimal(versionAffiche));

        const std::optional<SolutionsContenu> servi = attendre(SolutionsDonnees::serveur(affiche));
        QCOMPARE(servi.has_value(), accepte);
        if (!accepte) {
            QCOMPARE(cache(), avant);
            return;
        }
        QCOMPARE(servi->accroche().pour(u"fr"_s), u"Médicaments"_s);
        const Json enCache = Json::parse(cache().toStdString());
        // versionDe() reads both forms of a version, so the check holds for the row that serves
        // "6" as text.
        QCOMPARE(SolutionsContenu::versionDe(enCache["version"]), servi->version());
        // The cache holds the repaired text and not the bytes as served, so a later read from it
        // needs no second repair.
        QCOMPARE(QString::fromStdString(enCache["accroche"].get<std::string>()), u"Médicaments"_s);
    }
};

// Runs with a QCoreApplication: there is an event loop for the asynchronous calls but no display
// is needed. A test that creates widgets would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestSolutionsDonnees)
#include "test_solutions_donnees.moc"
