#pragma once

#include "donnees/ordonnances/hors_ligne/cles_postes.h"
#include "donnees/ordonnances/medecin.h"
#include "donnees/ordonnances/ordonnance.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

// Issuing a prescription without network from a registered PC, and checking the signed
// summary carried by its QR text without network.

// The outcome of an offline check and the summary's keys with their values. Immutable.
class VerificationHorsLigne final {
public:
    VerificationHorsLigne(EtatSignature etat, std::map<QString, QString> champs)
        : _etat(etat), _champs(std::move(champs)) {}

    EtatSignature etat() const { return _etat; }
    const std::map<QString, QString>& champs() const { return _champs; }

    // Key "i"; empty when absent.
    QString id() const;
    // Key "n"; 0 when absent or not a number.
    int nombreLignes() const;
    // Key "o"; empty when absent.
    QString numeroOrdre() const;
    // The present, non-empty values of "m" and "p", joined by one space.
    QString medecin() const;
    // Key "e" as a date; none when missing or unreadable.
    std::optional<QDate> expire() const;
    // Key "d" as a date-time; none when missing or unreadable.
    std::optional<QDateTime> date() const;

private:
    EtatSignature _etat;
    std::map<QString, QString> _champs;
};

// Issues the draft's server map (OrdBrouillon::versServeur) offline for that doctor: signs
// it with this PC's key, stores it for upload and answers the prescription, marked as
// waiting for upload. OrdErreur "poste_non_enregistre", "poste_sans_contact", ...
QCoro::Task<Ordonnance> emettreHorsLigne(Medecin medecin, nlohmann::ordered_json brouillon);
// The check of an offline QR text; none when the text is not one.
QCoro::Task<std::optional<VerificationHorsLigne>> verifierQrHorsLigne(QString texte);
// The 32-character fingerprint that ties a PC to its doctor.
QCoro::Task<QString> empreinteMedecin(QString nom, QString prenom, QString numeroOrdre);
// The 64 lowercase hexadecimal digits of the SHA-256 of the text's UTF-8 bytes.
QCoro::Task<QString> sha256Hex(QString texte);
// base64url with every "=" removed.
QString base64UrlSansRemplissage(const QByteArray& octets);
// The bytes, or none when the text is not valid base64url.
std::optional<QByteArray> base64UrlLire(const QString& texte);
