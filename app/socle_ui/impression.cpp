#include "socle_ui/impression.h"

#include "noyau/client_canal.h"

#include <impression/impression_plugin.h>
#include <nlohmann/json.hpp>

namespace impression {

namespace {

using Json = nlohmann::ordered_json;

// One call to the printing plug-in; its answer must be a boolean.
QCoro::Task<bool> appelerImpression(QString methode, Json arguments) {
    // A named task: g++ 12 mishandles temporaries inside co_await expressions.
    QCoro::Task<Json> appel = socle::ClientCanal::appeler(QStringLiteral(IMPRESSION_CANAL),
                                                          std::move(methode), std::move(arguments));
    const Json reponse = co_await appel;
    if (!reponse.is_boolean())
        throw socle::ErreurCanal(QStringLiteral("reponse_illisible"),
                                 QStringLiteral("Réponse de l'impression illisible"));
    co_return reponse.get<bool>();
}

} // namespace

QCoro::Task<bool> peutImprimer() {
    return appelerImpression(QStringLiteral("peutImprimer"), nullptr);
}

QCoro::Task<bool> imprimer(QByteArray pdf, QString nomTache) {
    Json arguments{{"pdf", pdf.toBase64().toStdString()}, {"nom", nomTache.toStdString()}};
    return appelerImpression(QStringLiteral("imprimer"), std::move(arguments));
}

} // namespace impression
