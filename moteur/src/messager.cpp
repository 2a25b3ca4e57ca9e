/*
 * Carries channel calls from a caller to a handler and the answer back, each way through a
 * zero-delay timer, so neither side runs inside the other's call. A call waits for the event loop,
 * is matched to its channel's handler, and gets a Reponse recorded in _enAttente until it is
 * answered. The answer then takes a second trip through the loop to the caller's callback.
 */
#include "messager.h"

#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcMessager, "sorvane.moteur.messager")

namespace moteur {

Messager::Messager(QObject* parent) : QObject(parent) {}

// Calls still waiting when the engine stops are dropped: whoever made them is being shut
// down with it. A handler that answers later finds its response orphaned (its messenger
// pointer cleared) and the answer frees it.
Messager::~Messager() = default;

void Messager::definirGestionnaire(const QString& canal, MoteurGestionnaireMethode gestionnaire,
                                   void* donnees) {
    if (gestionnaire == nullptr)
        _gestionnaires.remove(canal);
    else
        _gestionnaires.insert(canal, Gestionnaire{gestionnaire, donnees});
}

void Messager::appeler(const QString& canal, const QString& methode, const QByteArray& arguments,
                       MoteurRappelReponse rappel, void* donnees) {
    // The messenger is the timer's context object: if it is destroyed first, Qt drops the call.
    QTimer::singleShot(0, this, [this, canal, methode, arguments, rappel, donnees] {
        distribuer(canal, methode, arguments, rappel, donnees);
    });
}

void Messager::distribuer(const QString& canal, const QString& methode, const QByteArray& arguments,
                          MoteurRappelReponse rappel, void* donnees) {
    // Looked up at delivery, so a handler set after the call was made still receives it.
    const auto gestionnaire = _gestionnaires.constFind(canal);
    auto* reponse = new Reponse(this, rappel, donnees);
    _enAttente.insert(reponse);
    if (gestionnaire == _gestionnaires.constEnd()) {
        repondre(reponse, false, {}, MOTEUR_ERREUR_CANAL_INCONNU,
                 QStringLiteral("Aucun gestionnaire sur le canal « %1 »").arg(canal).toUtf8());
        return;
    }
    const QByteArray methodeUtf8 = methode.toUtf8();
    gestionnaire->fonction(methodeUtf8.constData(), arguments.constData(),
                           reinterpret_cast<MoteurReponseRef>(reponse), gestionnaire->donnees);
}

void Messager::repondre(Reponse* reponse, bool succes, const QByteArray& resultat,
                        const QByteArray& code, const QByteArray& message) {
    // The pointer is checked against the set before being read, since an answered response is
    // already deleted.
    if (_enAttente.erase(reponse) == 0) {
        qCWarning(lcMessager) << "Réponse donnée deux fois ou inconnue : ignorée";
        return;
    }
    const MoteurRappelReponse rappel = reponse->rappel;
    void* donnees = reponse->donnees;
    delete reponse;
    if (rappel == nullptr)
        return;
    QTimer::singleShot(0, this, [rappel, donnees, succes, resultat, code, message] {
        // A null result becomes the JSON text null, so a successful answer carries a JSON value.
        if (succes)
            rappel(true, resultat.isNull() ? "null" : resultat.constData(), nullptr, nullptr,
                   donnees);
        else
            rappel(false, nullptr, code.constData(), message.constData(), donnees);
    });
}

} // namespace moteur
