// The medicine-base document read straight from its bytes: for the shipped base and for
// every awkward input, the same rows, the same members and the same refusals as decoding
// the bytes into a tree (json_utils) and reading each object with Medicament::fromJson.

#include "donnees/commun/json_utils.h"
#include "donnees/commun/texte_json.h"
#include "donnees/medicaments/colonnes_medicament.h"
#include "donnees/medicaments/document_med_base.h"
#include "donnees/medicaments/medicament.h"

#include <QFile>
#include <QTest>
#include <stdexcept>

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;
namespace col = colonnes_medicament;

namespace {

QString json(const ordered_json& valeur) {
    return QString::fromStdString(valeur.dump());
}

QString membreOuAbsent(const std::optional<QString>& texte) {
    return texte ? u"«"_s + *texte + u"»"_s : u"(absent)"_s;
}

// A refusal as text: which exception, its message, and for a format error its position.
QString refus(const std::exception& erreur) {
    if (const auto* format = dynamic_cast<const json_utils::ErreurFormat*>(&erreur))
        return u"ErreurFormat @%1: "_s.arg(format->position()) + QString::fromUtf8(erreur.what());
    if (dynamic_cast<const std::invalid_argument*>(&erreur) != nullptr)
        return u"invalid_argument: "_s + QString::fromUtf8(erreur.what());
    return u"autre: "_s + QString::fromUtf8(erreur.what());
}

// The tree decode: the version, dpmlStand and one row map (toMap of fromJson) per
// medicine, one to a line; or the refusal.
QStringList parArbre(const QByteArray& octets) {
    try {
        const ordered_json document = json_utils::decodeJsonBytes(octets);
        const ordered_json& liste = DocumentMedBase::liste(document);
        QStringList lignes;
        for (const char* cle : {"version", "dpmlStand"}) {
            const ordered_json* valeur = texte_json::membre(document, cle);
            lignes << membreOuAbsent(valeur == nullptr || valeur->is_null()
                                         ? std::nullopt
                                         : std::optional(texte_json::texte(valeur)));
        }
        for (const ordered_json& objet : liste)
            lignes << json(Medicament::fromJson(objet).toMap());
        return lignes;
    } catch (const std::exception& erreur) {
        return {refus(erreur)};
    }
}

// The same, from the rows handed over by DocumentMedBase, written as toMap writes them.
QStringList enFlux(const QByteArray& octets) {
    try {
        const DocumentMedBase document(octets);
        QStringList lignes{membreOuAbsent(document.membre("version")),
                           membreOuAbsent(document.membre("dpmlStand"))};
        document.parcourir([&](const col::LigneDocument& ligne) {
            ordered_json carte = ordered_json::object();
            for (std::size_t i = 0; i < col::nombre; ++i) {
                const std::string cle(col::colonnes[i].cleLigne);
                if (i == col::indexFabricantDifferent)
                    carte[cle] = ligne.fabricantDifferent ? 1 : 0;
                else
                    carte[cle] = std::string(ligne.textes[i]);
            }
            lignes << json(carte);
        });
        if (std::size_t(lignes.size()) != document.nombre() + 2)
            return {u"nombre() faux"_s};
        return lignes;
    } catch (const std::exception& erreur) {
        return {refus(erreur)};
    }
}

// A document whose list holds these objects (written as JSON text). Plain literals for
// the unbalanced brackets: moc reads raw literals badly.
QByteArray base(const QByteArray& objets) {
    return "{\"version\": \"7\", \"dpmlStand\": \"01/12/2026\", \"medicaments\": [" + objets + "]}";
}

} // namespace

class TestDocumentMedBase final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void baseLivree() {
        QFile fichier(u":/data/medBase.json"_s);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        const QByteArray octets = fichier.readAll();
        const QStringList attendu = parArbre(octets);
        QCOMPARE(attendu.size(), 6002); // version, dpmlStand and 6,000 rows
        QCOMPARE(enFlux(octets), attendu);
    }

    // Standard JSON that a double or UTF-8 cannot hold is stored, not refused: a number
    // beyond a double's range as the text of an infinity, a lone surrogate as U+FFFD.
    void auDelaDesTypes() {
        const DocumentMedBase document(
            base(R"({"Nom": "a\ud800", "PrixPublic": 1e999, "Effets": -1e999})"));
        QCOMPARE(document.nombre(), std::size_t(1));
        QStringList textes;
        document.parcourir([&](const col::LigneDocument& ligne) {
            for (const char* cle : {"Nom", "PrixPublic", "Effets"}) {
                const std::string_view texte = ligne.textes[col::indexCle(cle)];
                textes << QString::fromUtf8(texte.data(), qsizetype(texte.size()));
            }
        });
        QCOMPARE(textes, (QStringList{u"a\uFFFD"_s, u"Infinity"_s, u"-Infinity"_s}));
    }

    // Each input read both ways; the comparison shows the first line that differs.
    void commeLArbre_data() {
        QTest::addColumn<QByteArray>("octets");
        // Values of every type in text fields, and the two special fields.
        QTest::newRow("types") << base(
            R"({"Nom": 12, "DCI": -3, "ClasseMed": 1500.0, "Forme": 2.5e-7, "Conditionnement": 1e2,
                "IconeConditionnement": -0, "PrixPublic": -0.0, "Effets": 5e-324,
                "Interactions": true, "Particularites": false, "Laboratoire": null,
                "AMM": {"b": [1, 2.0, "x"], "a": null}, "DateAutorisation": [],
                "FinAMM": 18446744073709551615, "Fabricant": -9223372036854775808,
                "FabricantDifferent": true, "PrixSource": "officiel", "PrixIndicatif": true},
               {"FabricantDifferent": "true", "PrixIndicatif": "true", "PrixSource": 3},
               {"FabricantDifferent": 1, "PrixIndicatif": false, "NoticeId": 0.1},
               {"FabricantDifferent": false, "PrixIndicatif": 1, "CodeATC": 123456789.125})");
        QTest::newRow("champs manquants") << base(R"({}, {"Nom": "Seul"}, {"Inconnue": 1})");
        QTest::newRow("clés répétées")
            << base(R"({"Nom": "A", "Nom": "B", "PrixIndicatif": true, "PrixIndicatif": false,
                        "AMM": {"k": 1, "k": 2}})");
        QTest::newRow("clé échappée") << base(R"({"N\u006fm": "A", "DC\u0049": "B"})");
        QTest::newRow("échappements")
            << base("{\"Nom\": \"a\\u0000b\", \"DCI\": \"\\ud83d\\ude00 \\n\\t\\\"\\\\\\/\", "
                    "\"Forme\": \"\\u00e9\"}");
        QTest::newRow("double encodage") << R"({"version": "MÃ©", "dpmlStand": 3, "medicaments": [
                  {"Nom": "MÃ©dicament", "DCI": "Âge", "Forme": "lâ€™Ã©cole",
                   "AMM": {"PrÃ©nom": "JosÃ©"}, "PrÃ©nom": "x", "Effets": "M\u00c3\u00a9"}]})"_ba;
        QTest::newRow("octets invalides")
            << base("{\"Nom\": \"a\xFF\", \"DCI\": \"\xC3\", \"Forme\": \"\xED\xA0\x80\", "
                    "\"Effets\": \"\xC0\xAF\xF4\x90\x80\x80\"}"_ba);
        QTest::newRow("octet invalide dans une clé") << base("{\"N\xFFm\": \"A\"}"_ba);
        QTest::newRow("BOM") << "\xEF\xBB\xBF"_ba + base(R"({"Nom": "A"})");
        QTest::newRow("blancs") << " \r\n\t"_ba + base(R"({"Nom": "A"})") + " \n"_ba;
        // simdjson refuses these; nlohmann takes them, as before.
        QTest::newRow("entiers au-delà de 64 bits")
            << base(R"({"Nom": 18446744073709551616, "DCI": -9223372036854775809, "Forme": "é"})");
        QTest::newRow("décimal trop petit pour un double")
            << base(R"({"Nom": 1e-400, "DCI": "é"})");
        // Standard JSON beyond a double or UTF-8: an infinity, U+FFFD.
        QTest::newRow("nombre trop grand")
            << base(R"({"Nom": "A", "PrixPublic": 1e999, "Effets": -1e999})");
        QTest::newRow("surrogat isolé") << base(R"({"Nom": "\udc00", "DCI": "a\ud800b"})");
        QTest::newRow("imbrication profonde")
            << base("{\"Nom\": \"A\", \"Inconnue\": " + QByteArray(1100, '[') +
                    QByteArray(1100, ']') + "}");
        QTest::newRow("liste répétée, la dernière compte")
            << R"({"medicaments": "x", "version": 1, "medicaments": [{"Nom": "B"}]})"_ba;
        QTest::newRow("membres nuls ou absents")
            << R"({"version": null, "medicaments": [{"Nom": "A"}]})"_ba;
        QTest::newRow("membres structurés")
            << R"({"version": [1, "MÃ©"], "dpmlStand": {"a": 1.0}, "medicaments": [{}]})"_ba;

        // Refused documents.
        QTest::newRow("pas un objet") << R"([{"Nom": "A"}])"_ba;
        QTest::newRow("texte seul") << R"("medicaments")"_ba;
        QTest::newRow("sans liste") << R"({"version": "2"})"_ba;
        QTest::newRow("liste nulle") << R"({"medicaments": null})"_ba;
        QTest::newRow("liste vide") << R"({"medicaments": []})"_ba;
        QTest::newRow("pas une liste") << R"({"medicaments": {"Nom": "A"}})"_ba;
        QTest::newRow("élément texte") << base(R"({"Nom": "A"}, "B")");
        QTest::newRow("élément null") << base("null");
        QTest::newRow("liste répétée, la dernière vide")
            << R"({"medicaments": [{"Nom": "A"}], "medicaments": []})"_ba;

        // Bytes that are not JSON: the same error, message and position.
        QTest::newRow("vide") << ""_ba;
        QTest::newRow("tronqué") << base(R"({"Nom": "A"})").chopped(3);
        QTest::newRow("virgule finale") << base(R"({"Nom": "A"},)");
        QTest::newRow("suite après la valeur") << base(R"({"Nom": "A"})") + " {}"_ba;
        QTest::newRow("NUL après la valeur") << base(R"({"Nom": "A"})") + "\0x"_ba;
        QTest::newRow("deux BOM") << "\xEF\xBB\xBF\xEF\xBB\xBF"_ba + base("{}");
        QTest::newRow("caractère de contrôle") << base("{\"Nom\": \"a\tb\"}"_ba);
        QTest::newRow("commentaire") << "// base\n"_ba + base("{}");
        QTest::newRow("faute dans une valeur ignorée") << base(R"({"Nom": "A", "X": [tru]})");
        // The format error comes first, as when the tree is decoded before it is checked.
        QTest::newRow("faute après une liste refusée")
            << R"({"medicaments": [], "version": tru})"_ba;
    }
    void commeLArbre() {
        QFETCH(QByteArray, octets);
        const QStringList attendu = parArbre(octets);
        const QStringList obtenu = enFlux(octets);
        for (qsizetype i = 0; i < std::min(attendu.size(), obtenu.size()); ++i)
            QCOMPARE(obtenu.at(i), attendu.at(i));
        QCOMPARE(obtenu.size(), attendu.size());
    }

    // Every cut and every one-byte change of a small document: the reader never takes
    // what nlohmann refuses, and reads what both take alike.
    void variantesDUnPetitDocument() {
        const QByteArray modele = "{\"version\": 2, \"medicaments\": [{\"Nom\": \"A\\u00e9\\\"\", "
                                  "\"PrixPublic\": -1.5e3, \"AMM\": [true, {\"x\": null}], "
                                  "\"FabricantDifferent\": false}, {\"DCI\": \"Ã©\"}]}";
        const QByteArray remplacements = "\"\\,:{}[]x0- .eE\x01";
        int differences = 0;
        auto comparer = [&](const QByteArray& octets) {
            if (enFlux(octets) != parArbre(octets) && ++differences <= 5)
                qWarning() << "différent :" << octets;
        };
        for (qsizetype longueur = 0; longueur < modele.size(); ++longueur)
            comparer(modele.left(longueur));
        for (qsizetype i = 0; i < modele.size(); ++i) {
            for (const char octet : remplacements) {
                QByteArray variante = modele;
                variante[i] = octet;
                comparer(variante);
            }
        }
        QCOMPARE(differences, 0);
    }
};

QTEST_GUILESS_MAIN(TestDocumentMedBase)
#include "test_document_med_base.moc"
