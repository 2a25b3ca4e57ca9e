#pragma once

#include "attache_canal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <moteur/moteur.h>

// A URL launcher that opens nothing: it answers on the launcher channel of the messenger
// the module's channel client already uses (that of a FauxStockageSecurise), or of an
// engine of its own when there is none, and records every call.
class FauxLanceurUrl final {
public:
    struct Appel {
        QString methode; // "peutOuvrir" or "ouvrir"
        QString url;
        QString mode; // empty for "peutOuvrir"
    };

    FauxLanceurUrl();
    ~FauxLanceurUrl();
    FauxLanceurUrl(const FauxLanceurUrl&) = delete;
    FauxLanceurUrl& operator=(const FauxLanceurUrl&) = delete;

    const QList<Appel>& appels() const { return _appels; }
    // "method mode url" for each call, in order.
    QStringList resume() const;
    void vider() { _appels.clear(); }
    // What both methods answer (true by default).
    void definirReponse(bool reponse) { _reponse = reponse; }
    // While broken, every call fails with an error.
    void definirEnPanne(bool enPanne) { _enPanne = enPanne; }

private:
    static void traiter(const char* methode, const char* arguments, MoteurReponseRef reponse,
                        void* donnees);

    QList<Appel> _appels;
    bool _reponse = true;
    bool _enPanne = false;
    AttacheCanal _canal;
};
