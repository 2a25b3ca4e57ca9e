#include "donnees/medicaments/medicaments_db_helper.h"

#include "donnees/commun/lignes_base.h"
#include "donnees/commun/texte_json.h"
#include "donnees/medicaments/colonnes_medicament.h"
#include "donnees/medicaments/document_med_base.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace col = colonnes_medicament;
using lignes_base::Genre;
using socle::BaseDonnees;
using socle::Requete;

namespace {

constexpr std::string_view sqlTableVersions =
    "          CREATE TABLE med_version_table (\n"
    "          medversid INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "            medvers INTEGER\n"
    "          )\n"
    "          ";

constexpr std::string_view sqlTableMedicamentsTexte =
    "          CREATE TABLE medicaments_table (\n"
    "            _id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "            nom TEXT NOT NULL,\n"
    "            dci TEXT NOT NULL,\n"
    "            classe TEXT NOT NULL,\n"
    "            forme TEXT NOT NULL,\n"
    "            conditionnement TEXT NOT NULL,\n"
    "            iconeconditionnement TEXT NOT NULL,\n"
    "            prixpublic TEXT NOT NULL,\n"
    "            effets TEXT NOT NULL,\n"
    "            interactions TEXT NOT NULL,\n"
    "            particularites TEXT NOT NULL,\n"
    "            laboratoire TEXT NOT NULL,\n"
    "            amm TEXT NOT NULL DEFAULT '',\n"
    "            dateautorisation TEXT NOT NULL DEFAULT '',\n"
    "            finamm TEXT NOT NULL DEFAULT '',\n"
    "            fabricant TEXT NOT NULL DEFAULT '',\n"
    "            fabricantdifferent INTEGER NOT NULL DEFAULT 0,\n"
    "            correspondancedpml TEXT NOT NULL DEFAULT '',\n"
    "            codeatc TEXT NOT NULL DEFAULT '',\n"
    "            prixsource TEXT NOT NULL DEFAULT '',\n"
    "            noticeid TEXT NOT NULL DEFAULT ''\n"
    "          )\n"
    "          ";

// Every column of medicaments_table, in table order.
constexpr std::array<lignes_base::Colonne, col::nombre + 1> colonnesTable = {{
    {"_id", Genre::entier},
    {"nom", Genre::texte},
    {"dci", Genre::texte},
    {"classe", Genre::texte},
    {"forme", Genre::texte},
    {"conditionnement", Genre::texte},
    {"iconeconditionnement", Genre::texte},
    {"prixpublic", Genre::texte},
    {"effets", Genre::texte},
    {"interactions", Genre::texte},
    {"particularites", Genre::texte},
    {"laboratoire", Genre::texte},
    {"amm", Genre::texte},
    {"dateautorisation", Genre::texte},
    {"finamm", Genre::texte},
    {"fabricant", Genre::texte},
    {"fabricantdifferent", Genre::entier},
    {"correspondancedpml", Genre::texte},
    {"codeatc", Genre::texte},
    {"prixsource", Genre::texte},
    {"noticeid", Genre::texte},
}};

const std::string& sqlSelectionTout() {
    static const std::string sql =
        lignes_base::selection(colonnesTable) + " FROM medicaments_table";
    return sql;
}

// The insert of the twenty stored columns, parameters in table order.
const std::string& sqlInsertionComplete() {
    static const std::string sql = [] {
        std::string colonnes;
        std::string parametres;
        for (std::size_t i = 1; i < colonnesTable.size(); ++i) {
            if (i > 1) {
                colonnes += ", ";
                parametres += ", ";
            }
            colonnes += colonnesTable[i].nom;
            parametres += "?" + std::to_string(i);
        }
        return "INSERT INTO medicaments_table (" + colonnes + ") VALUES (" + parametres + ")";
    }();
    return sql;
}

void remplacerLignes(BaseDonnees& base, const std::vector<nlohmann::ordered_json>& lignes) {
    base.transaction([&] {
        base.executer("DELETE FROM medicaments_table");
        // One prepared insert for as long as the rows have the same keys (always, for maps
        // made by toMap); prepared again only when the keys change.
        std::optional<Requete> insertion;
        std::vector<std::string> clesInsertion;
        for (const nlohmann::ordered_json& ligne : lignes) {
            if (!insertion || !lignes_base::memesCles(ligne, clesInsertion)) {
                insertion.reset();
                insertion.emplace(base.preparer(
                    lignes_base::insertion("medicaments_table", ligne, colonnesTable)));
                clesInsertion = lignes_base::cles(ligne);
            }
            lignes_base::lierLigne(*insertion, ligne);
            insertion->executer();
            insertion->reinitialiser();
        }
    });
}

constexpr std::string_view sqlNouvelleVersion = "INSERT INTO med_version_table(medvers) VALUES(1)";

// Raises the page cache of a connection (MedicamentsDBHelper::cacheInstallationKio) for as
// long as it lives, then sets it back.
//
// Rewriting the table in one transaction touches every page twice: the old rows' pages
// are read (and decrypted) to be freed, then written again with the new rows. With the
// default cache (2,000 KiB) the pages read first are gone before they are used again, so
// SQLite reads and decrypts them a second time, and it writes dirty pages out (syncing
// the journal) before the commit. A cache that holds the whole table does neither.
class CacheAgrandi final {
public:
    explicit CacheAgrandi(BaseDonnees& base)
        : _base(base), _precedent(lignes_base::premierEntier(base, "PRAGMA cache_size")) {
        _base.executer("PRAGMA cache_size = -" +
                       std::to_string(MedicamentsDBHelper::cacheInstallationKio));
    }
    ~CacheAgrandi() {
        // Frees the pages beyond the previous size; nothing to undo if it fails.
        try {
            _base.executer("PRAGMA cache_size = " + std::to_string(_precedent));
        } catch (const std::exception&) {
        }
    }
    CacheAgrandi(const CacheAgrandi&) = delete;
    CacheAgrandi& operator=(const CacheAgrandi&) = delete;

private:
    BaseDonnees& _base;
    std::int64_t _precedent;
};

// The rows handed over by `parcourir` (see DocumentMedBase::parcourir) replace the whole
// table and one version row is appended, in one transaction; answers the number of rows.
// The statements run straight in that transaction, not in savepoints of it that SQLite
// would have to be ready to roll back on their own. A row's texts hold while it is handed
// over, which is when it is inserted: they are bound without copies.
template <typename Parcours> int enregistrerLignes(BaseDonnees& base, Parcours&& parcourir) {
    const CacheAgrandi cache(base);
    return base.transaction([&] {
        base.executer("DELETE FROM medicaments_table");
        Requete insertion = base.preparer(sqlInsertionComplete());
        int nombre = 0;
        parcourir([&](const col::LigneDocument& ligne) {
            for (std::size_t i = 0; i < col::nombre; ++i) {
                const int parametre = static_cast<int>(i) + 1;
                if (i == col::indexFabricantDifferent)
                    insertion.lier(parametre, std::int64_t{ligne.fabricantDifferent ? 1 : 0});
                else
                    insertion.lierSansCopie(parametre, ligne.textes[i]);
            }
            insertion.executer();
            insertion.reinitialiser();
            ++nombre;
        });
        base.executer(sqlNouvelleVersion);
        return nombre;
    });
}

[[noreturn]] void leverSansConnexion() {
    throw std::runtime_error("base des médicaments non ouverte");
}

void ajouterVersion(BaseDonnees& base) {
    base.transaction([&] { base.executer(sqlNouvelleVersion); });
}

Medicament medicamentDeLigne(const Requete& requete) {
    Medicament::Champs champs;
    // Columns 1 to 20 of colonnesTable are the stored fields in col::colonnes order.
    for (std::size_t i = 0; i < col::nombre; ++i) {
        const int colonne = static_cast<int>(i) + 1;
        if (col::colonnes[i].texte != nullptr)
            champs.*(col::colonnes[i].texte) = requete.texte(colonne);
        else
            champs.fabricantDifferent = !requete.estNul(colonne) && requete.entier(colonne) == 1;
    }
    return Medicament(std::move(champs));
}

} // namespace

QString MedicamentsDBHelper::nomFichier() {
    return QStringLiteral("MedicamentsDB.db");
}

MedicamentsDBHelper& MedicamentsDBHelper::instance() {
    static MedicamentsDBHelper helper;
    return helper;
}

std::string_view MedicamentsDBHelper::sqlTableMedicaments() {
    return sqlTableMedicamentsTexte;
}

MedicamentsDBHelper::MedicamentsDBHelper()
    : _connexion(nomFichier(), &MedicamentsDBHelper::_onCreate, versionSchema,
                 &MedicamentsDBHelper::_onUpgrade) {}

QCoro::Task<std::shared_ptr<socle::BaseDonnees>> MedicamentsDBHelper::database() {
    return _connexion.connexion();
}

void MedicamentsDBHelper::_onCreate(BaseDonnees& base, int) {
    base.executer(sqlTableVersions);
    base.executer(sqlTableMedicamentsTexte);
}

void MedicamentsDBHelper::_onUpgrade(BaseDonnees& base, int ancienne, int) {
    // Version 2 added the authorisation columns; the rows are not carried over; the base
    // is installed again at the next start, when the table is found empty.
    if (ancienne < 2) {
        base.executer("DROP TABLE IF EXISTS medicaments_table");
        base.executer(sqlTableMedicamentsTexte);
    }
}

QCoro::Task<std::optional<nlohmann::ordered_json>>
MedicamentsDBHelper::findMed(QString nom, QString forme, QString conditionnement) {
    std::shared_ptr<BaseDonnees> base = co_await database();
    if (!base)
        co_return std::nullopt;
    auto chercher = [nom = nom.toStdString(), forme = forme.toStdString(),
                     conditionnement = conditionnement.toStdString()](
                        BaseDonnees& b) -> std::optional<nlohmann::ordered_json> {
        Requete requete = b.preparer(
            sqlSelectionTout() + " WHERE nom = ? AND forme = ? AND conditionnement = ? LIMIT 1");
        requete.lier(1, std::string_view(nom));
        requete.lier(2, std::string_view(forme));
        requete.lier(3, std::string_view(conditionnement));
        if (!requete.etape())
            return std::nullopt;
        return lignes_base::lire(requete, colonnesTable);
    };
    std::optional<nlohmann::ordered_json> ligne =
        co_await ConnexionCachee::avec(std::move(base), std::move(chercher));
    co_return ligne;
}

QCoro::Task<std::vector<nlohmann::ordered_json>> MedicamentsDBHelper::queryAllMedRows() {
    std::shared_ptr<BaseDonnees> base = co_await database();
    if (!base)
        leverSansConnexion();
    auto lireTout = [](BaseDonnees& b) {
        std::vector<nlohmann::ordered_json> lignes;
        Requete requete = b.preparer(sqlSelectionTout());
        while (requete.etape())
            lignes.push_back(lignes_base::lire(requete, colonnesTable));
        return lignes;
    };
    std::vector<nlohmann::ordered_json> lignes =
        co_await ConnexionCachee::avec(std::move(base), std::move(lireTout));
    co_return lignes;
}

QCoro::Task<QList<Medicament>> MedicamentsDBHelper::queryAllMeds() {
    std::shared_ptr<BaseDonnees> base = co_await database();
    if (!base)
        leverSansConnexion();
    auto lireTout = [](BaseDonnees& b) {
        QList<Medicament> medicaments;
        Requete requete = b.preparer(sqlSelectionTout());
        while (requete.etape())
            medicaments.append(medicamentDeLigne(requete));
        return medicaments;
    };
    QList<Medicament> medicaments =
        co_await ConnexionCachee::avec(std::move(base), std::move(lireTout));
    co_return medicaments;
}

QCoro::Task<int> MedicamentsDBHelper::queryRowCount() {
    std::shared_ptr<BaseDonnees> base = co_await database();
    if (!base)
        co_return 0;
    auto compter = [](BaseDonnees& b) {
        return static_cast<int>(
            lignes_base::premierEntier(b, "SELECT COUNT(*) FROM medicaments_table"));
    };
    const int nombre = co_await ConnexionCachee::avec(std::move(base), std::move(compter));
    co_return nombre;
}

QCoro::Task<void> MedicamentsDBHelper::replaceAllMeds(std::vector<nlohmann::ordered_json> rows) {
    std::shared_ptr<BaseDonnees> base = co_await database();
    if (!base)
        co_return;
    auto lignes = std::make_shared<const std::vector<nlohmann::ordered_json>>(std::move(rows));
    auto remplacer = [lignes](BaseDonnees& b) { remplacerLignes(b, *lignes); };
    co_await ConnexionCachee::avec(std::move(base), std::move(remplacer));
}

QCoro::Task<int> MedicamentsDBHelper::insertVersInTableVersion() {
    std::shared_ptr<BaseDonnees> base = co_await database();
    if (!base)
        co_return 0;
    auto ajouter = [](BaseDonnees& b) { ajouterVersion(b); };
    co_await ConnexionCachee::avec(std::move(base), std::move(ajouter));
    co_return 0;
}

QCoro::Task<int> MedicamentsDBHelper::enregistrerDocumentMedBase(nlohmann::ordered_json document) {
    // Checked here, before the file is even opened: a refused document changes nothing.
    DocumentMedBase::liste(document);
    std::shared_ptr<BaseDonnees> base = co_await database();
    if (!base)
        leverSansConnexion();
    auto contenu = std::make_shared<const nlohmann::ordered_json>(std::move(document));
    // The rows and their version row in one transaction: a failure of either leaves the
    // previous base with its previous versions. The rows come straight from the document
    // objects, with the rules of Medicament::fromJson: no record and no row map in between.
    auto enregistrer = [contenu](BaseDonnees& b) {
        const nlohmann::ordered_json& liste = DocumentMedBase::liste(*contenu);
        return enregistrerLignes(b, [&](const auto& inserer) {
            col::ValeursDocument valeurs;
            std::array<std::string, col::nombre> tampons;
            col::LigneDocument ligne;
            for (const nlohmann::ordered_json& objet : liste) {
                col::ligneDocument(objet, valeurs, tampons, ligne);
                inserer(ligne);
            }
        });
    };
    const int nombre = co_await ConnexionCachee::avec(std::move(base), std::move(enregistrer));
    co_return nombre;
}

QCoro::Task<MedicamentsDBHelper::MedBaseEnregistree>
MedicamentsDBHelper::enregistrerOctetsMedBase(QByteArray octets) {
    std::shared_ptr<BaseDonnees> base = co_await database();
    if (!base)
        leverSansConnexion();
    auto enregistrer = [octets = std::move(octets)](BaseDonnees& b) {
        // Decoded and checked before the transaction begins: a refused document writes
        // nothing.
        const DocumentMedBase document(octets);
        MedBaseEnregistree resultat;
        resultat.nombre =
            enregistrerLignes(b, [&](const auto& inserer) { document.parcourir(inserer); });
        resultat.version = document.membre("version");
        resultat.dpmlStand = document.membre("dpmlStand");
        return resultat;
    };
    MedBaseEnregistree resultat =
        co_await ConnexionCachee::avec(std::move(base), std::move(enregistrer));
    co_return resultat;
}

QCoro::Task<void> MedicamentsDBHelper::fermer() {
    return _connexion.fermer();
}
