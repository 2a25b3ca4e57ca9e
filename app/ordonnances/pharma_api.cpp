#include "ordonnances/pharma_api.h"

QCoro::Task<PharmaApi::Json> PharmaApi::_get(QString chemin) {
    return OrdApi::_get(std::move(chemin), true);
}

QCoro::Task<PharmaApi::Json> PharmaApi::_post(QString chemin, Json corps) {
    return OrdApi::_post(std::move(chemin), std::move(corps), true);
}

QCoro::Task<PharmaApi::Json> PharmaApi::_envoyerFichier(QString chemin, QString type,
                                                        QByteArray octets, QString nomFichier) {
    return OrdApi::_envoyerFichier(std::move(chemin), std::move(type), std::move(octets),
                                   std::move(nomFichier), true);
}
