/*
 * Chooses between copies of the services document by their version numbers. local() compares the
 * built-in copy with the cached download; serveur() asks the service for its document and, unless
 * it is older than the one it was given, writes it to the preferences before returning it. The
 * next local() can thus start from what the last successful serveur() returned. The request's time
 * bound is one value for the whole process.
 */
#include "donnees/solutions/solutions_donnees.h"

#include "donnees/commun/constantes.h"
#include "donnees/commun/json_utils.h"
#include "donnees/solutions/journal_solutions.h"
#include "noyau/client_http.h"
#include "noyau/preferences.h"

#include <QFile>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// Returned by reference, so definirDelai() changes the very value that serveur() reads.
std::chrono::milliseconds& delai() {
    static std::chrono::milliseconds valeur = SolutionsDonnees::delaiParDefaut;
    return valeur;
}

SolutionsContenu contenuAsset() {
    QFile fichier(SolutionsDonnees::cheminAsset);
    if (!fichier.open(QIODevice::ReadOnly))
        throw std::runtime_error("solutions.json : ressource illisible");
    const QByteArray octets = fichier.readAll();
    return SolutionsContenu::fromJson(json_utils::decodeJsonBytes(octets));
}

// Every failure ends here as a log line, so a damaged cache cannot keep the built-in copy from
// being shown. The bad entry stays until a later download overwrites it.
std::optional<SolutionsContenu> contenuCache() {
    try {
        const std::optional<QString> texte =
            Preferences::instance().lireTexte(SolutionsDonnees::cleCache);
        if (!texte)
            return std::nullopt;
        return SolutionsContenu::fromJson(Json::parse(texte->toStdString()));
    } catch (...) {
        journal_solutions::journaliserErreur("Copie des solutions ignorée :",
                                             std::current_exception());
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<SolutionsContenu> SolutionsDonnees::local() {
    SolutionsContenu asset = contenuAsset();
    std::optional<SolutionsContenu> cache = contenuCache();
    // The cache wins a tie. With a built-in version 5, a cached 5 is shown but a cached 4 is not,
    // so a newer built-in copy takes over from an old download.
    if (cache && cache->version() >= asset.version())
        co_return std::move(*cache);
    co_return asset;
}

// affiche is taken by value because the coroutine still reads it after the wait, when a caller's
// object could be gone.
QCoro::Task<std::optional<SolutionsContenu>> SolutionsDonnees::serveur(SolutionsContenu affiche) {
    try {
        socle::OptionsHttp options;
        options.delaiTotal = delai();
        QCoro::Task<socle::ReponseHttp> requete =
            socle::ClientHttp::instance().get(constantes::urlSolutionsAPI(), std::move(options));
        const socle::ReponseHttp reponse = co_await requete;
        if (reponse.statut != 200) {
            qCInfo(lcSolutions) << "Solutions : HTTP" << reponse.statut;
            co_return std::nullopt;
        }
        const Json document = json_utils::decodeJsonResponse(reponse);
        SolutionsContenu contenu = SolutionsContenu::fromJson(document);
        // An equal version is accepted, so a correction made without raising the number still gets
        // through.
        if (contenu.version() < affiche.version())
            co_return std::nullopt;
        // The decoded answer encoded again: a text the decoding repaired stays repaired.
        const std::string texte = document.dump(-1, ' ', false, Json::error_handler_t::replace);
        // Written before it is returned: a document that could not be cached is not handed out
        // either.
        if (!Preferences::instance().ecrireTexte(cleCache, QString::fromStdString(texte))) {
            qCWarning(lcSolutions) << "Solutions : copie non enregistrée";
            co_return std::nullopt;
        }
        co_return contenu;
    } catch (...) {
        journal_solutions::journaliserErreur("Solutions non téléchargées :",
                                             std::current_exception());
    }
    co_return std::nullopt;
}

void SolutionsDonnees::definirDelai(std::chrono::milliseconds valeur) {
    delai() = valeur;
}
