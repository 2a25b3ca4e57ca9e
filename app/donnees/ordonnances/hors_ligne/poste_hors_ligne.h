#pragma once

#include "noyau/observable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

class Medecin;

// This PC's registration at the prescription service. Immutable.
class PosteInfo final {
public:
    PosteInfo(std::int64_t id, QString nom, std::int64_t medecin, std::optional<QDateTime> contact)
        : _id(id), _nom(std::move(nom)), _medecin(medecin), _contact(std::move(contact)) {}

    // Throws lecture_ord::ErreurTypeOrd when "id" or "medecin" is not a number.
    static PosteInfo fromJson(const nlohmann::ordered_json& objet);
    // "id", "nom", "medecin", "contact" (ISO-8601 in UTC ending in "Z", or null).
    nlohmann::ordered_json toJson() const;

    // The PC's id at the service.
    std::int64_t id() const { return _id; }
    // The PC's name at the service.
    const QString& nom() const { return _nom; }
    // The id of the doctor the PC belongs to.
    std::int64_t medecin() const { return _medecin; }
    // The last successful contact with the service, in UTC.
    const std::optional<QDateTime>& contact() const { return _contact; }

    // A contact less than 30 days ago (by the module's clock); one in the future counts.
    bool contactRecent() const;

    PosteInfo avecContact(QDateTime contact) const;

    bool operator==(const PosteInfo&) const = default;

private:
    std::int64_t _id;
    QString _nom;
    std::int64_t _medecin;
    std::optional<QDateTime> _contact;
};

// This PC's signing identity for one doctor: an Ed25519 key pair whose 32-byte seed stays in
// the secure store (never logged, never shown), and the PosteInfo beside it. Static
// operations, on the UI thread.
class PosteHorsLigne final {
public:
    static constexpr char16_t entreeCle[] = u"com.brenlot.ordPosteCle";
    static constexpr char16_t entreeInfo[] = u"com.brenlot.ordPosteInfo";

    PosteHorsLigne() = delete;

    // The current identity, none until read or registered.
    static const Observable<std::optional<PosteInfo>>& poste();

    // The identity, reading the secure store on the first call of the run only. An
    // unreadable identity counts as none for the rest of the run.
    static QCoro::Task<std::optional<PosteInfo>> lire();
    // The identity when it belongs to that doctor.
    static QCoro::Task<std::optional<PosteInfo>> duMedecin(std::int64_t medecinId);
    // Makes a new key pair, registers its public key under `nom`, and only once the service
    // accepted it stores the seed and the new identity. The service's refusal (e.g.
    // "trop_d_appareils") and a failure of the secure store reach the caller.
    static QCoro::Task<PosteInfo> enregistrer(Medecin medecin, QString nom);
    // The Ed25519 signature (64 bytes) of the text's UTF-8 bytes. OrdErreur
    // "poste_non_enregistre" without a usable seed.
    static QCoro::Task<QByteArray> signer(QString texte);
    // Records that the service was reached now.
    static QCoro::Task<void> noterContact();
    // Removes the seed and the identity.
    static QCoro::Task<void> oublier();

    // Forgets what was read, as a new run would (tests).
    static void _reinitialiserPourTests();
};

namespace cle_poste {

// The signature of `message` by the key pair of a 32-byte seed, or an empty array when the
// seed has another length.
QByteArray signer(QByteArrayView graine, QByteArrayView message);

} // namespace cle_poste
