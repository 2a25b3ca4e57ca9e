/*
 * Answers the printing channel from a static handler that gets its object back through the data
 * pointer. Each call is recorded first, then fails with the configured code or receives a boolean.
 */
#include "faux_impression.h"

#include <impression/impression_plugin.h>
#include <nlohmann/json.hpp>

FauxImpression::FauxImpression() : _canal(IMPRESSION_CANAL, &traiter, this) {}

FauxImpression::~FauxImpression() = default;

void FauxImpression::traiter(const char* methode, const char* arguments, MoteurReponseRef reponse,
                             void* donnees) {
    auto* self = static_cast<FauxImpression*>(donnees);
    // Parsing without exceptions turns bad JSON into a discarded value, which is no object, so
    // each field then reads as empty.
    const auto json = nlohmann::ordered_json::parse(arguments, nullptr, false);
    const auto texte = [&json](const char* cle) {
        return json.is_object() && json.contains(cle) && json[cle].is_string()
                   ? QByteArray::fromStdString(json[cle].get<std::string>())
                   : QByteArray();
    };
    const QString nomMethode = QString::fromUtf8(methode);
    self->_appels.append(
        {nomMethode, QByteArray::fromBase64(texte("pdf")), QString::fromUtf8(texte("nom"))});
    if (!self->_erreur.isEmpty()) {
        MoteurReponseErreur(reponse, self->_erreur.toUtf8().constData(), "impression en panne");
        return;
    }
    // Any method other than "peutImprimer" gets the printing result.
    const bool reponseBooleenne =
        nomMethode == u"peutImprimer" ? self->_peutImprimer : self->_imprime;
    MoteurReponseSucces(reponse, reponseBooleenne ? "true" : "false");
}
