/*
 * Turns the engine's callback-style channel call into a coroutine that returns JSON or throws
 * ErreurCanal. appeler() builds an AttenteReponse in its own frame and suspends on it; the engine
 * gets its address as user data, and recevoir() fills in the outcome and resumes the coroutine.
 * The messenger is shared by the whole process and must be set before the first call.
 */
#include "noyau/client_canal.h"

#include <coroutine>

namespace socle {

namespace {

MoteurMessagerRef s_messager = nullptr;

// Suspends the calling coroutine until the engine delivers the answer.
struct AttenteReponse {
    // The call's strings are kept here, in the suspended frame, so the pointers handed to the
    // engine stay valid until the answer.
    MoteurMessagerRef messager;
    QByteArray canal;
    QByteArray methode;
    std::string arguments;

    std::coroutine_handle<> suite;
    bool succes = false;
    std::string resultat;
    QString code;
    QString message;

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> appelant) {
        // Stored before the call so that recevoir() finds it however soon the answer comes.
        suite = appelant;
        MoteurMessagerAppeler(messager, canal.constData(), methode.constData(), arguments.c_str(),
                              &AttenteReponse::recevoir, this);
    }

    nlohmann::ordered_json await_resume() {
        if (!succes)
            throw ErreurCanal(code, message);
        try {
            // An answer that is not valid JSON becomes an ErreurCanal as well, so callers have one
            // exception type to handle for a failed exchange.
            return nlohmann::ordered_json::parse(resultat);
        } catch (const nlohmann::json::exception&) {
            throw ErreurCanal(QStringLiteral("reponse_illisible"),
                              QStringLiteral("Réponse du canal illisible"));
        }
    }

    static void recevoir(bool ok, const char* json, const char* codeErreur,
                         const char* messageErreur, void* donnees) {
        // The engine's strings are copied into the awaiter, and null pointers replaced: a success
        // without JSON is read as a JSON null.
        auto* attente = static_cast<AttenteReponse*>(donnees);
        attente->succes = ok;
        if (ok)
            attente->resultat = json != nullptr ? json : "null";
        else {
            attente->code = QString::fromUtf8(codeErreur != nullptr ? codeErreur : "");
            attente->message = QString::fromUtf8(messageErreur != nullptr ? messageErreur : "");
        }
        // This must stay last: the resumed coroutine may finish and destroy the awaiter with its
        // frame.
        attente->suite.resume();
    }
};

} // namespace

// The base class is initialized first, so the text is composed before code and message are moved
// away.
ErreurCanal::ErreurCanal(QString code, QString message)
    : std::runtime_error(QString(code + QStringLiteral(": ") + message).toStdString()),
      _code(std::move(code)), _message(std::move(message)) {}

void ClientCanal::definirMessager(MoteurMessagerRef messager) {
    s_messager = messager;
}

MoteurMessagerRef ClientCanal::messager() {
    return s_messager;
}

QCoro::Task<nlohmann::ordered_json> ClientCanal::appeler(QString canal, QString methode,
                                                         nlohmann::ordered_json arguments) {
    if (s_messager == nullptr)
        throw ErreurCanal(QStringLiteral("moteur_absent"),
                          QStringLiteral("Aucun moteur pour porter l'appel"));
    // A named awaiter: g++ 12 mishandles temporaries inside co_await expressions.
    AttenteReponse attente{s_messager, canal.toUtf8(), methode.toUtf8(), arguments.dump()};
    nlohmann::ordered_json resultat = co_await attente;
    co_return resultat;
}

} // namespace socle
