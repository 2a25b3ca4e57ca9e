#pragma once

#include "ordonnances/ord_api.h"

// The pharmacy's side of the prescription service: the request layer of OrdApi with the
// pharmacy's token, and a "non_connecte" answer clearing only the pharmacy's session.
class PharmaApi final {
public:
    using Json = OrdApi::Json;

    PharmaApi() = delete;

    static QCoro::Task<Json> _get(QString chemin);
    static QCoro::Task<Json> _post(QString chemin, Json corps);
    static QCoro::Task<Json> _envoyerFichier(QString chemin, QString type, QByteArray octets,
                                             QString nomFichier);
};
