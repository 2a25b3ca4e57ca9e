#pragma once

#include "attache_canal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <moteur/moteur.h>

// A file selector that shows no dialog: it answers on the selector channel of the
// messenger the module's channel client already uses (that of a FauxStockageSecurise,
// declared before it), or of an engine of its own when there is none, and records every
// call.
class FauxSelecteurFichiers final {
public:
    struct Appel {
        QString methode;
        QStringList groupes; // "name: ext ext ...", in order
        QString titre;       // empty when not given
        QString dossier;     // empty when not given
    };

    FauxSelecteurFichiers();
    ~FauxSelecteurFichiers();
    FauxSelecteurFichiers(const FauxSelecteurFichiers&) = delete;
    FauxSelecteurFichiers& operator=(const FauxSelecteurFichiers&) = delete;

    const QList<Appel>& appels() const { return _appels; }
    void vider() { _appels.clear(); }
    // The file "chosen" (its name is the path's last part); empty: the user cancels.
    void definirChoix(const QString& chemin) { _choix = chemin; }
    // When not empty, every call fails with this error code.
    void definirErreur(const QString& code) { _erreur = code; }

private:
    static void traiter(const char* methode, const char* arguments, MoteurReponseRef reponse,
                        void* donnees);

    QList<Appel> _appels;
    QString _choix;
    QString _erreur;
    AttacheCanal _canal;
};
