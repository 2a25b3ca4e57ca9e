/*
 * Stands in for the URL launcher: traiter() finds its object through the data pointer, notes the
 * method, URL and mode, then sends the set boolean or a fixed error.
 */
#include "faux_lanceur_url.h"

#include <lanceur_url/lanceur_url_plugin.h>
#include <nlohmann/json.hpp>

FauxLanceurUrl::FauxLanceurUrl() : _canal(LANCEUR_URL_CANAL, &traiter, this) {}

FauxLanceurUrl::~FauxLanceurUrl() = default;

void FauxLanceurUrl::traiter(const char* methode, const char* arguments, MoteurReponseRef reponse,
                             void* donnees) {
    auto* self = static_cast<FauxLanceurUrl*>(donnees);
    const auto json = nlohmann::ordered_json::parse(arguments, nullptr, false);
    const auto texte = [&json](const char* cle) {
        return json.is_object() && json.contains(cle) && json[cle].is_string()
                   ? QString::fromStdString(json[cle].get<std::string>())
                   : QString();
    };
    // Recorded before the failure check, so failed calls are listed too; a missing or non-string
    // field becomes an empty text.
    self->_appels.append({QString::fromUtf8(methode), texte("url"), texte("mode")});
    if (self->_enPanne) {
        MoteurReponseErreur(reponse, "lanceur_indisponible", "lanceur en panne");
        return;
    }
    MoteurReponseSucces(reponse, self->_reponse ? "true" : "false");
}

QStringList FauxLanceurUrl::resume() const {
    QStringList resultat;
    // An empty mode keeps both spaces around it, so "peutOuvrir" and the URL end up two spaces
    // apart.
    for (const Appel& appel : _appels)
        resultat.append(appel.methode + u' ' + appel.mode + u' ' + appel.url);
    return resultat;
}
