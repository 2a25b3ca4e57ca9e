#pragma once

#include "moteur/moteur.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <set>

namespace moteur {

class Reponse;

// Named channels between the module and the plug-ins. A call is dispatched from the
// event loop, never inside MoteurMessagerAppeler, and its answer comes back the same
// way, so neither side is re-entered while it is still setting a call up.
class Messager final : public QObject {
    Q_OBJECT
public:
    explicit Messager(QObject* parent = nullptr);
    ~Messager() override;

    void definirGestionnaire(const QString& canal, MoteurGestionnaireMethode gestionnaire,
                             void* donnees);
    void appeler(const QString& canal, const QString& methode, const QByteArray& arguments,
                 MoteurRappelReponse rappel, void* donnees);

    // Called by a response when it is answered: delivers the answer from the event loop
    // and frees the response.
    void repondre(Reponse* reponse, bool succes, const QByteArray& resultat, const QByteArray& code,
                  const QByteArray& message);

private:
    struct Gestionnaire {
        MoteurGestionnaireMethode fonction = nullptr;
        void* donnees = nullptr;
    };

    void distribuer(const QString& canal, const QString& methode, const QByteArray& arguments,
                    MoteurRappelReponse rappel, void* donnees);

    QHash<QString, Gestionnaire> _gestionnaires;
    // Responses handed to handlers and not answered yet. Those still here when the
    // messenger goes are freed by their handler's late answer (their messenger pointer
    // is cleared by then).
    std::set<Reponse*> _enAttente;
};

// One pending answer. Owned by the messenger until answered.
class Reponse final {
public:
    Reponse(Messager* messager, MoteurRappelReponse rappel, void* donnees)
        : messager(messager), rappel(rappel), donnees(donnees) {}

    QPointer<Messager> messager;
    MoteurRappelReponse rappel;
    void* donnees;
};

} // namespace moteur
