#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace socle {

// The per-user secure store, reached through the secure-storage plug-in's channel. Each
// operation throws socle::ErreurCanal when the store cannot be used; callers that carry
// on without it catch and log the failure (never the key's value).
//
// The operations on one key run one after the other, in call order: a write still
// running when a deletion of the same key is asked finishes first, so the deletion wins,
// and a read sees every write asked before it. Different keys do not wait for each other.
// Used on the UI thread.
class StockageSecurise final {
public:
    StockageSecurise() = delete;

    // The stored text, or none when the key holds nothing.
    static QCoro::Task<std::optional<QString>> lire(QString cle);
    // Stores the text under the key, replacing what was there.
    static QCoro::Task<void> ecrire(QString cle, QString valeur);
    // Removes the key; removing an absent key succeeds.
    static QCoro::Task<void> supprimer(QString cle);
};

} // namespace socle
