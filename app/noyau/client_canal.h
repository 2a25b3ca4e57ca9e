#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <moteur/moteur.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace socle {

// The failure of a channel call: the handler's error code and message, or the engine's
// own ("canal_inconnu" when no plug-in listens on the channel).
class ErreurCanal final : public std::runtime_error {
public:
    ErreurCanal(QString code, QString message);
    const QString& code() const { return _code; }
    const QString& message() const { return _message; }

private:
    QString _code;
    QString _message;
};

// How the module talks to the plug-ins: one JSON call on a named channel, answered later
// on the UI thread.
class ClientCanal final {
public:
    // Set once by the module's entry point (or by a test): the engine's messenger.
    static void definirMessager(MoteurMessagerRef messager);
    static MoteurMessagerRef messager();

    // Calls a method and waits for its answer; throws ErreurCanal on failure.
    static QCoro::Task<nlohmann::ordered_json> appeler(QString canal, QString methode,
                                                       nlohmann::ordered_json arguments = nullptr);
};

} // namespace socle
