#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>

// The outcome of checking a prescription signed offline.
enum class EtatSignature {
    valide,      // the signature verifies with the PC's key and the doctor's fingerprint matches
    fausse,      // the PC's key is known, but the signature or the fingerprint does not match
    posteInconnu // no key is known for the PC
};

// One registered PC's public key.
struct ClePoste {
    // The Ed25519 public key (32 bytes), standard Base64.
    QString cle;
    // The fingerprint of the doctor the PC belongs to: 32 lowercase hexadecimal digits.
    QString empreinte;

    bool operator==(const ClePoste&) const = default;
};

// The public keys of every registered PC by PC id, kept in the preference
// "com.brenlot.ordClesPostes" as the service sent them, with the time of that download.
// Static operations, on the UI thread.
class ClesPostes final {
public:
    using Carte = std::map<std::int64_t, ClePoste>;

    static constexpr char preference[] = "com.brenlot.ordClesPostes";

    ClesPostes() = delete;

    // The kept keys; when the copy is more than 12 hours old (or its time unreadable), a
    // fresh download starts without being waited for. Never fails.
    static QCoro::Task<Carte> lire();
    // Downloads the keys, keeps them and answers them. Never fails: on failure the answer is
    // empty and the kept copy stays as it was. An answer without a list "appareils" keeps
    // the copy too.
    static QCoro::Task<Carte> actualiser();

    // The keys of a list of items as the service sends them: objects with a numeric "id".
    static Carte depuisListe(const nlohmann::ordered_json& appareils);
};
