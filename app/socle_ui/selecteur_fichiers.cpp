/*
 * Asks the file selector plug-in for one file: the groups, title and folder go out as a JSON
 * object over a channel, and the answer is awaited and turned into a FichierChoisi. A null answer
 * gives nullopt; any other answer must hold both a path and a name.
 */
#include "socle_ui/selecteur_fichiers.h"

#include "noyau/client_canal.h"

#include <nlohmann/json.hpp>
#include <selecteur_fichiers/selecteur_fichiers_plugin.h>

namespace selecteur_fichiers {

namespace {

using Json = nlohmann::ordered_json;

// One group gives for example {"groupes": [{"nom": "Images", "extensions": ["jpg", "png"]}]}; the
// title and folder keys are absent when their text is empty.
Json argumentsPour(const QList<GroupeExtensions>& groupes, const QString& titre,
                   const QString& dossier) {
    Json liste = Json::array();
    for (const GroupeExtensions& groupe : groupes) {
        // Made an array from the start, so that a group without extensions is sent as [] and not
        // as null.
        Json extensions = Json::array();
        for (const QString& extension : groupe.extensions)
            extensions.push_back(extension.toStdString());
        liste.push_back(
            Json{{"nom", groupe.nom.toStdString()}, {"extensions", std::move(extensions)}});
    }
    Json arguments{{"groupes", std::move(liste)}};
    if (!titre.isEmpty())
        arguments["titre"] = titre.toStdString();
    if (!dossier.isEmpty())
        arguments["dossier"] = dossier.toStdString();
    return arguments;
}

// A missing key and a value that is not text both give an empty string, which the caller rejects.
QString texte(const Json& objet, const char* cle) {
    const auto it = objet.find(cle);
    return it != objet.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                : QString();
}

} // namespace

QCoro::Task<std::optional<FichierChoisi>> ouvrirFichier(QList<GroupeExtensions> groupes,
                                                        QString titre, QString dossier) {
    // A named task: g++ 12 mishandles temporaries inside co_await expressions.
    QCoro::Task<Json> appel = socle::ClientCanal::appeler(QStringLiteral(SELECTEUR_FICHIERS_CANAL),
                                                          QStringLiteral("ouvrirFichier"),
                                                          argumentsPour(groupes, titre, dossier));
    const Json reponse = co_await appel;
    if (reponse.is_null())
        co_return std::nullopt;
    FichierChoisi fichier;
    if (reponse.is_object()) {
        fichier.chemin = texte(reponse, "chemin");
        fichier.nom = texte(reponse, "nom");
    }
    // An answer that is not an object also ends here, since both fields are still empty.
    if (fichier.chemin.isEmpty() || fichier.nom.isEmpty())
        throw socle::ErreurCanal(QStringLiteral("reponse_illisible"),
                                 QStringLiteral("Réponse du sélecteur de fichiers illisible"));
    co_return fichier;
}

} // namespace selecteur_fichiers
