#pragma once

#include "donnees/ordonnances/ordonnance.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace socle {
class BaseDonnees;
}

// One prescription issued offline on this PC, as a row of the table ordonnances.
class OrdLocale final {
public:
    struct Champs {
        QString id;
        std::int64_t medecinId = 0;
        // When the row was stored: UTC, "yyyy-MM-ddTHH:mm:ss.zzzZ". Empty in a record not
        // stored yet (ajouter sets it).
        QString creeLe;
        QString resume;
        QString signature;
        QString contenu;
        QString pin;
        QString cleClient;
        // The full prescription map.
        nlohmann::ordered_json ordonnance = nlohmann::ordered_json::object();
        QString statut = QStringLiteral("attente");
        QString code;
    };

    explicit OrdLocale(Champs champs) : _c(std::move(champs)) {}

    // The 22-character prescription identifier.
    const QString& id() const { return _c.id; }
    // The issuing doctor's id at the service.
    std::int64_t medecinId() const { return _c.medecinId; }
    const QString& creeLe() const { return _c.creeLe; }
    // The signed summary text.
    const QString& resume() const { return _c.resume; }
    // The Ed25519 signature of the summary, base64url without padding.
    const QString& signature() const { return _c.signature; }
    // The JSON text whose SHA-256 the summary carries.
    const QString& contenu() const { return _c.contenu; }
    const QString& pin() const { return _c.pin; }
    // The draft's key for this issue.
    const QString& cleClient() const { return _c.cleClient; }
    const nlohmann::ordered_json& carte() const { return _c.ordonnance; }
    // "attente" while waiting for upload, "erreur" once the service refused it.
    const QString& statut() const { return _c.statut; }
    // The service's refusal code; empty while waiting.
    const QString& code() const { return _c.code; }

    // The prescription the row stands for: its map, marked as waiting ("en_attente") and
    // with the refusal code as "erreur_envoi". Throws as Ordonnance::fromJson does.
    Ordonnance ordonnance() const;

private:
    Champs _c;
};

// What the doctor's PC keeps for working without network, in "OrdonnancesLocales.db" (a
// keyed database of the databases folder, schema version 1): the prescriptions issued
// offline until the service accepts them, and a small byte cache (the last profile, the
// images). Static operations; each opens the database on first use (callers that arrive
// during the opening share it) and runs its statement on the database worker. Database
// failures go to the caller.
class OrdLocales final {
public:
    OrdLocales() = delete;

    static QString nomFichier();
    static constexpr int versionSchema = 1;
    // Creation step of the file (public for the schema tests).
    static void _onCreate(socle::BaseDonnees& base, int version);

    // Stores the row with every column from the record, but cree_le: the current UTC time
    // with milliseconds.
    static QCoro::Task<void> ajouter(OrdLocale ordonnance);
    // The doctor's rows, newest first (of two stored in the same millisecond, the later).
    static QCoro::Task<std::vector<OrdLocale>> duMedecin(std::int64_t medecinId);
    static QCoro::Task<std::optional<OrdLocale>> parId(QString id);
    static QCoro::Task<void> supprimer(QString id);
    // statut "erreur" and the service's code; the other columns stay.
    static QCoro::Task<void> marquerErreur(QString id, QString code);
    // Deletes the doctor's rows, then the whole cache.
    static QCoro::Task<void> oublierMedecin(std::int64_t medecinId);
    // Deletes the whole cache (profile and images); the prescriptions stay.
    static QCoro::Task<void> viderCache();

    // The cache key of one doctor's image of a type: "image_" + the doctor's id + "_" +
    // the type. Images are kept per doctor, so that one doctor's never stands in for
    // another's.
    static QString cleImage(std::int64_t medecinId, const QString& type);
    // Deletes every cached image that is not that doctor's (also those of keys without a
    // doctor, from earlier versions); the rest of the cache stays.
    static QCoro::Task<void> garderImagesDe(std::int64_t medecinId);

    // The bytes under the key, or nothing when there is no such row (an empty value is
    // empty bytes).
    static QCoro::Task<std::optional<QByteArray>> lireCache(QString cle);
    // Stores the bytes under the key, replacing what was there.
    static QCoro::Task<void> ecrireCache(QString cle, QByteArray valeur);

    // Closes the connection; the next use opens the file again (tests).
    static QCoro::Task<void> fermer();
};
