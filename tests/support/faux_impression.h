#pragma once

#include "attache_canal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <moteur/moteur.h>

// A printer that prints nothing: it answers on the printing channel of the messenger the
// module's channel client already uses (that of a FauxStockageSecurise, declared before
// it), or of an engine of its own when there is none, and records every call.
class FauxImpression final {
public:
    struct Appel {
        QString methode; // "peutImprimer" or "imprimer"
        QByteArray pdf;  // the decoded bytes, for "imprimer"
        QString nom;     // the job's name, for "imprimer"
    };

    FauxImpression();
    ~FauxImpression();
    FauxImpression(const FauxImpression&) = delete;
    FauxImpression& operator=(const FauxImpression&) = delete;

    const QList<Appel>& appels() const { return _appels; }
    void vider() { _appels.clear(); }
    // What "peutImprimer" answers (true by default).
    void definirPeutImprimer(bool peutImprimer) { _peutImprimer = peutImprimer; }
    // What "imprimer" answers: true printed (the default), false cancelled.
    void definirReponse(bool imprime) { _imprime = imprime; }
    // When not empty, every call fails with this error code.
    void definirErreur(const QString& code) { _erreur = code; }

private:
    static void traiter(const char* methode, const char* arguments, MoteurReponseRef reponse,
                        void* donnees);

    QList<Appel> _appels;
    bool _peutImprimer = true;
    bool _imprime = true;
    QString _erreur;
    AttacheCanal _canal;
};
