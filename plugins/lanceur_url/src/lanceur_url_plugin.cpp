#include "lanceur_url/lanceur_url_plugin.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <string_view>

Q_LOGGING_CATEGORY(lcLanceurUrl, "sorvane.plugins.lanceur_url")

namespace {

using Json = nlohmann::ordered_json;

bool utilisable(const QUrl& url) {
    return url.isValid() && !url.scheme().isEmpty();
}

void gererMethode(const char* methodeC, const char* argumentsJson, MoteurReponseRef reponse,
                  void* /*donnees*/) {
    const std::string_view methode(methodeC != nullptr ? methodeC : "");
    if (methode != "peutOuvrir" && methode != "ouvrir") {
        MoteurReponseNonImplementee(reponse);
        return;
    }
    const Json arguments =
        Json::parse(argumentsJson != nullptr ? argumentsJson : "", nullptr, false);
    const auto texte = arguments.is_object() ? arguments.find("url") : arguments.end();
    if (!arguments.is_object() || texte == arguments.end() || !texte->is_string()) {
        MoteurReponseErreur(reponse, MOTEUR_ERREUR_ARGUMENTS, "url attendue");
        return;
    }
    const QUrl url(QString::fromStdString(texte->get<std::string>()), QUrl::StrictMode);
    if (methode == "peutOuvrir") {
        MoteurReponseSucces(reponse, utilisable(url) ? "true" : "false");
        return;
    }
    const bool ouvert = utilisable(url) && QDesktopServices::openUrl(url);
    if (!ouvert) // the scheme only: a link may carry personal data
        qCWarning(lcLanceurUrl) << "Lien non ouvert, schéma" << url.scheme();
    MoteurReponseSucces(reponse, ouvert ? "true" : "false");
}

} // namespace

void LanceurUrlPluginEnregistrer(MoteurRegistrarRef registrar) {
    MoteurMessagerDefinirGestionnaire(MoteurRegistrarMessager(registrar), LANCEUR_URL_CANAL,
                                      &gererMethode, nullptr);
}
