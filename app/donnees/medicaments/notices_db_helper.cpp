/*
 * Keeps the leaflet texts in one SQLite table, replaced as a whole and read by id. Each operation
 * awaits the cached connection, throws std::runtime_error if it is null, then hands
 * ConnexionCachee::avec a lambda that runs the SQL. The lambdas own the data they need, since they
 * run on the database worker and not in the coroutine's own steps. replaceAll checks the document
 * before it asks for the connection, so a refused one reaches neither the file nor the worker.
 */
#include "donnees/medicaments/notices_db_helper.h"

#include "donnees/commun/lignes_base.h"
#include "donnees/commun/texte_json.h"

#include <array>
#include <stdexcept>

using socle::BaseDonnees;
using socle::Requete;

namespace {

constexpr std::string_view sqlTableNotices = "          CREATE TABLE notices_table (\n"
                                             "            id TEXT PRIMARY KEY,\n"
                                             "            effets TEXT NOT NULL,\n"
                                             "            interactions TEXT NOT NULL,\n"
                                             "            source TEXT NOT NULL,\n"
                                             "            url TEXT NOT NULL\n"
                                             "          )\n"
                                             "          ";

// Document keys of the four texts, in column order after id.
constexpr std::array<std::string_view, 4> clesNotice = {"Effets", "Interactions", "SourceNotice",
                                                        "URLNotice"};

// The object test comes first because get_ref to object_t throws nlohmann's own type error on any
// other kind. An empty object is refused since it would delete every leaflet and insert none. Only
// the shape is checked: a leaflet without one of its texts passes.
void verifierNotices(const nlohmann::ordered_json& notices) {
    if (!notices.is_object())
        throw std::invalid_argument("\"notices\" n'est pas un objet");
    if (notices.empty())
        throw std::invalid_argument("aucune notice");
    for (const auto& [id, notice] : notices.get_ref<const nlohmann::ordered_json::object_t&>()) {
        if (!notice.is_object())
            throw std::invalid_argument("la notice " + id + " n'est pas un objet");
    }
}

void remplacerNotices(BaseDonnees& base, const nlohmann::ordered_json& notices) {
    base.transaction([&] {
        // Inside the transaction, so that a failed insert further on also brings the deleted rows
        // back.
        base.executer("DELETE FROM notices_table");
        Requete insertion = base.preparer("INSERT INTO notices_table (id, effets, interactions, "
                                          "source, url) VALUES (?1, ?2, ?3, ?4, ?5)");
        // One buffer per column, so two texts of the same row never share one. Declared outside
        // the loop, they outlive the binding and execution of each row.
        std::array<std::string, clesNotice.size()> tampons;
        for (const auto& [id, notice] :
             notices.get_ref<const nlohmann::ordered_json::object_t&>()) {
            if (!notice.is_object())
                throw std::invalid_argument("la notice " + id + " n'est pas un objet");
            insertion.lier(1, std::string_view(id));
            // Cleared for each leaflet: a key missing here stays null instead of keeping a pointer
            // into the previous leaflet.
            std::array<const nlohmann::ordered_json*, clesNotice.size()> valeurs{};
            // One pass over the members finds the four texts whatever their order; other keys are
            // ignored.
            for (const auto& [cle, valeur] :
                 notice.get_ref<const nlohmann::ordered_json::object_t&>()) {
                for (std::size_t i = 0; i < clesNotice.size(); ++i) {
                    if (clesNotice[i] == cle) {
                        valeurs[i] = &valeur;
                        break;
                    }
                }
            }
            // Parameter 1 is the id, hence the shift by 2: "Effets" (i = 0) goes to ?2 and
            // "URLNotice" (i = 3) to ?5. This ties the order of clesNotice to the column list of
            // the INSERT.
            for (std::size_t i = 0; i < clesNotice.size(); ++i)
                insertion.lier(static_cast<int>(i) + 2, texte_json::utf8(valeurs[i], tampons[i]));
            insertion.executer();
            // The same prepared statement serves the next leaflet, so it is reset before new
            // values are bound.
            insertion.reinitialiser();
        }
    });
}

[[noreturn]] void leverSansConnexion() {
    throw std::runtime_error("base des notices non ouverte");
}

} // namespace

QString NoticesDBHelper::nomFichier() {
    return QStringLiteral("NoticesDB.db");
}

NoticesDBHelper& NoticesDBHelper::instance() {
    // Built at the first call and shared from then on, so all callers use the same cached
    // connection.
    static NoticesDBHelper helper;
    return helper;
}

NoticesDBHelper::NoticesDBHelper()
    : _connexion(nomFichier(), &NoticesDBHelper::_onCreate, versionSchema) {}

QCoro::Task<std::shared_ptr<socle::BaseDonnees>> NoticesDBHelper::database() {
    return _connexion.connexion();
}

void NoticesDBHelper::_onCreate(BaseDonnees& base, int) {
    base.executer(sqlTableNotices);
}

QCoro::Task<void> NoticesDBHelper::replaceAll(nlohmann::ordered_json notices) {
    // Since this is a coroutine, the exception reaches the caller when it awaits the task.
    verifierNotices(notices);
    std::shared_ptr<BaseDonnees> base = co_await database();
    if (!base)
        leverSansConnexion();
    // Held through a shared pointer, the document stays alive as long as the lambda does, and
    // copying the lambda does not copy the document.
    auto contenu = std::make_shared<const nlohmann::ordered_json>(std::move(notices));
    auto remplacer = [contenu](BaseDonnees& b) { remplacerNotices(b, *contenu); };
    co_await ConnexionCachee::avec(std::move(base), std::move(remplacer));
}

QCoro::Task<int> NoticesDBHelper::count() {
    std::shared_ptr<BaseDonnees> base = co_await database();
    if (!base)
        leverSansConnexion();
    auto compter = [](BaseDonnees& b) {
        return static_cast<int>(
            lignes_base::premierEntier(b, "SELECT COUNT(*) FROM notices_table"));
    };
    const int nombre = co_await ConnexionCachee::avec(std::move(base), std::move(compter));
    co_return nombre;
}

QCoro::Task<std::optional<Notice>> NoticesDBHelper::getNotice(QString id) {
    if (id.isEmpty())
        co_return std::nullopt;
    std::shared_ptr<BaseDonnees> base = co_await database();
    if (!base)
        leverSansConnexion();
    // The lambda keeps its own UTF-8 copy of the id, which the view bound below points into until
    // the row is read.
    auto lire = [id = id.toStdString()](BaseDonnees& b) -> std::optional<Notice> {
        Requete requete = b.preparer(
            "SELECT id, effets, interactions, source, url FROM notices_table WHERE id = ? LIMIT 1");
        // Parameters are numbered from 1 but result columns from 0: texte(1) below is effets, as
        // id is column 0.
        requete.lier(1, std::string_view(id));
        // No row means an unknown id; the primary key allows one at most.
        if (!requete.etape())
            return std::nullopt;
        // A null column reads as the empty text.
        return Notice(requete.texte(1), requete.texte(2), requete.texte(3));
    };
    std::optional<Notice> notice = co_await ConnexionCachee::avec(std::move(base), std::move(lire));
    co_return notice;
}

QCoro::Task<void> NoticesDBHelper::fermer() {
    return _connexion.fermer();
}
