#pragma once

#include "socle/client_http.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QUrl>
#include <chrono>
#include <exception>

Q_DECLARE_LOGGING_CATEGORY(lcPharmacies)

// What the place stores share to fetch their documents from the reference-data service.
namespace telechargement_lieux {

// No byte for this long and a download fails as a network failure does, so that a stalled
// service cannot keep a store (and the update overlay waiting for it) busy for ever.
inline constexpr std::chrono::milliseconds delaiInactiviteParDefaut{std::chrono::seconds(60)};

// POST with an empty body and no extra header. Any status is an answer; no answer, or
// `delaiInactivite` without a byte, throws socle::ErreurHttp.
QCoro::Task<socle::ReponseHttp> poster(QUrl url, std::chrono::milliseconds delaiInactivite);

// Writes a failure to the log as "Error: " followed by the error's type and text.
void journaliserErreur(std::exception_ptr erreur);

} // namespace telechargement_lieux
