/*
 * Plays a file dialog on its channel: traiter() flattens the request's filter groups into one line
 * of text each, records the call, and answers from what the test configured. An error code wins
 * over a choice, and an empty choice is a cancellation, sent as null.
 */
#include "faux_selecteur_fichiers.h"

#include <QFileInfo>
#include <nlohmann/json.hpp>
#include <selecteur_fichiers/selecteur_fichiers_plugin.h>

namespace {

using Json = nlohmann::ordered_json;

QString texte(const Json& objet, const char* cle) {
    // Reading a missing key of a const JSON object is undefined, so contains() is asked first.
    return objet.is_object() && objet.contains(cle) && objet[cle].is_string()
               ? QString::fromStdString(objet[cle].get<std::string>())
               : QString();
}

} // namespace

FauxSelecteurFichiers::FauxSelecteurFichiers() : _canal(SELECTEUR_FICHIERS_CANAL, &traiter, this) {}

FauxSelecteurFichiers::~FauxSelecteurFichiers() = default;

void FauxSelecteurFichiers::traiter(const char* methode, const char* arguments,
                                    MoteurReponseRef reponse, void* donnees) {
    auto* self = static_cast<FauxSelecteurFichiers*>(donnees);
    const Json json = Json::parse(arguments, nullptr, false);
    Appel appel{QString::fromUtf8(methode), {}, texte(json, "titre"), texte(json, "dossier")};
    if (json.is_object() && json.contains("groupes") && json["groupes"].is_array()) {
        for (const Json& groupe : json["groupes"]) {
            // A group named "Images" with png and jpg becomes "Images: png jpg"; without
            // extensions it stays "Images:".
            QString ligne = texte(groupe, "nom") + u':';
            if (groupe.is_object() && groupe.contains("extensions"))
                for (const Json& extension : groupe["extensions"])
                    if (extension.is_string())
                        ligne += u' ' + QString::fromStdString(extension.get<std::string>());
            appel.groupes.append(ligne);
        }
    }
    self->_appels.append(appel);
    if (!self->_erreur.isEmpty()) {
        MoteurReponseErreur(reponse, self->_erreur.toUtf8().constData(), "sélecteur en panne");
        return;
    }
    if (self->_choix.isEmpty()) {
        MoteurReponseSucces(reponse, "null");
        return;
    }
    // For "/tmp/a.pdf" the answer holds that path and the name "a.pdf"; the file need not exist.
    const Json choix{{"chemin", self->_choix.toStdString()},
                     {"nom", QFileInfo(self->_choix).fileName().toStdString()}};
    MoteurReponseSucces(reponse, choix.dump().c_str());
}
