#pragma once

#include <QByteArray>

// The answer of one channel call, as the engine delivers it to a test.
struct ReponseCanal {
    bool recue = false;
    bool succes = false;
    QByteArray resultat;
    QByteArray code;
    QByteArray message;

    // The engine's answer callback (MoteurRappelReponse); donnees is a ReponseCanal*.
    static void recevoir(bool succes, const char* resultat, const char* code, const char* message,
                         void* donnees) {
        auto* reponse = static_cast<ReponseCanal*>(donnees);
        reponse->recue = true;
        reponse->succes = succes;
        reponse->resultat = resultat;
        reponse->code = code;
        reponse->message = message;
    }
};
