#include "lanceur_url/lanceur_url_plugin.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <string_view>

Q_LOGGING_CATEGORY(lcLanceurUrl, "sorvane.plugins.lanceur_url")

namespace {

using Json = nlohmann::ordered_json;

// The schemes handed to the system's handler; a file only when it is on this machine (a
// host would name another machine's share, which the system would reach on its own).
bool admis(const QUrl& url) {
    const QString nom = url.scheme(); // QUrl keeps schemes in lower case
    if (nom == u"file")
        return url.host().isEmpty();
    return nom == u"http" || nom == u"https" || nom == u"mailto" || nom == u"tel";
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
    if (!admis(url)) { // the scheme only: a link may carry personal data
        qCWarning(lcLanceurUrl) << "Lien refusé, schéma" << url.scheme();
        MoteurReponseErreur(
            reponse, LANCEUR_URL_ERREUR_REFUS,
            "lien refusé : seuls http, https, mailto, tel et les fichiers locaux sont ouverts");
        return;
    }
    if (methode == "peutOuvrir") {
        MoteurReponseSucces(reponse, url.isValid() ? "true" : "false");
        return;
    }
    const bool ouvert = url.isValid() && QDesktopServices::openUrl(url);
    if (!ouvert) // the scheme only: a link may carry personal data
        qCWarning(lcLanceurUrl) << "Lien non ouvert, schéma" << url.scheme();
    MoteurReponseSucces(reponse, ouvert ? "true" : "false");
}

} // namespace

void LanceurUrlPluginEnregistrer(MoteurRegistrarRef registrar) {
    MoteurMessagerDefinirGestionnaire(MoteurRegistrarMessager(registrar), LANCEUR_URL_CANAL,
                                      &gererMethode, nullptr);
}
