/*
 * Sends reads, writes and deletions of stored texts over the plug-in's channel, in order per key.
 * Each public method builds its JSON arguments and goes through enFile(), which chains the
 * operations: a shared map holds the last Passage of each key, and a new operation takes its place
 * and waits for the one it replaced. When the last operation of a key ends, its entry goes.
 */
#include "noyau/stockage_securise.h"

#include "noyau/client_canal.h"
#include "noyau/vol_unique.h"

#include <QHash>
#include <exception>
#include <memory>
#include <stockage_securise/stockage_securise_plugin.h>

namespace socle {

namespace {

using Json = nlohmann::ordered_json;

// One operation of a key's queue: the next one waits for `termine`.
struct Passage {
    SignalVolUnique signal;
    bool fini = false;
};

// The last operation asked for each key that still has one queued or running.
QHash<QString, std::shared_ptr<Passage>>& derniers() {
    static QHash<QString, std::shared_ptr<Passage>> passages;
    return passages;
}

Json argumentsCle(const QString& cle) {
    Json arguments = Json::object();
    arguments["cle"] = cle.toStdString();
    return arguments;
}

Json argumentsEcriture(const QString& cle, const QString& valeur) {
    Json arguments = argumentsCle(cle);
    arguments["valeur"] = valeur.toStdString();
    return arguments;
}

// Runs one call of the channel once every operation asked before on the same key has
// ended (well or not).
QCoro::Task<Json> enFile(QString cle, QString methode, Json arguments) {
    // No suspension comes between this lookup and the insert, so two calls on one key never take
    // the same predecessor.
    std::shared_ptr<Passage> precedent = derniers().value(cle);
    std::shared_ptr<Passage> passage = std::make_shared<Passage>();
    derniers().insert(cle, passage);
    if (precedent != nullptr && !precedent->fini)
        co_await qCoro(&precedent->signal, &SignalVolUnique::termine);
    precedent.reset();

    const QString canal = QStringLiteral(STOCKAGE_SECURISE_CANAL);
    // Kept until the queue has moved on: rethrowing at once would leave the next operation waiting
    // for good.
    std::exception_ptr erreur;
    Json resultat;
    try {
        resultat = co_await ClientCanal::appeler(canal, methode, arguments);
    } catch (...) {
        erreur = std::current_exception();
    }
    passage->fini = true;
    // Take a write followed by a deletion: when the write ends, the map holds the deletion's
    // Passage, which must stay there for a later read to wait for.
    if (derniers().value(cle) == passage)
        derniers().remove(cle);
    Q_EMIT passage->signal.termine();
    if (erreur)
        std::rethrow_exception(erreur);
    co_return resultat;
}

} // namespace

QCoro::Task<std::optional<QString>> StockageSecurise::lire(QString cle) {
    const QString methode = QStringLiteral("lire");
    const Json arguments = argumentsCle(cle);
    const Json valeur = co_await enFile(cle, methode, arguments);
    if (valeur.is_string())
        co_return QString::fromStdString(valeur.get<std::string>());
    // A JSON null means that the key holds nothing; a number or an object throws below.
    if (valeur.is_null())
        co_return std::nullopt;
    throw ErreurCanal(QStringLiteral("reponse_illisible"),
                      QStringLiteral("Le stockage sécurisé a répondu autre chose qu'un texte"));
}

QCoro::Task<void> StockageSecurise::ecrire(QString cle, QString valeur) {
    const QString methode = QStringLiteral("ecrire");
    const Json arguments = argumentsEcriture(cle, valeur);
    co_await enFile(cle, methode, arguments);
}

QCoro::Task<void> StockageSecurise::supprimer(QString cle) {
    const QString methode = QStringLiteral("supprimer");
    const Json arguments = argumentsCle(cle);
    co_await enFile(cle, methode, arguments);
}

} // namespace socle
