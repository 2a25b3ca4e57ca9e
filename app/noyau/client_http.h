#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <utility>

class QNetworkAccessManager;

namespace socle {

// One HTTP answer, as plain values (usable on any thread).
struct ReponseHttp {
    int statut = 0;
    QByteArray corps;
    QList<std::pair<QByteArray, QByteArray>> entetes;

    // A 2xx status.
    bool ok() const { return statut >= 200 && statut <= 299; }
    // The value of a header, its name compared without case; empty when absent.
    QByteArray entete(QByteArrayView nom) const;
};

// A transfer slower than this fails: fewer than `octets` bytes of the answer arrived within
// `fenetre`, whichever `fenetre` it is since the request started (nothing at all for that
// long included).
struct DebitMinimal {
    qint64 octets = 0;
    std::chrono::milliseconds fenetre{0};
};

struct OptionsHttp {
    // The default cap on an answer's body.
    static constexpr qint64 tailleMaxCorpsParDefaut = qint64(64) * 1024 * 1024;

    // Added to the request as they are. A name or value holding CR, LF or NUL is refused.
    QList<std::pair<QByteArray, QByteArray>> entetes;
    // Fails when the whole exchange has not ended within this time.
    std::optional<std::chrono::milliseconds> delaiTotal;
    // Settles the call with delai_depasse when the whole exchange has not ended within this
    // time, without stopping the request: it runs on, its late answer is dropped unread and
    // the reply deletes itself once done. Nothing of the caller is touched after expiry.
    std::optional<std::chrono::milliseconds> delaiReglement;
    // Fails when no byte has come (nor left) for this long; every arrival restarts it.
    std::optional<std::chrono::milliseconds> delaiInactivite;
    // Fails when the answer arrives more slowly than this.
    std::optional<DebitMinimal> debitMinimal;
    // Fails as soon as the body (announced or received) is larger than this many bytes.
    qint64 tailleMaxCorps = tailleMaxCorpsParDefaut;
};

enum class TypeErreurHttp {
    reseau,           // no answer: refused, unreachable host, connection lost, refused redirect
    delai_depasse,    // a time-out or the minimum rate of OptionsHttp, or the system's own
    tls,              // TLS handshake failed (certificate not trusted, expired, wrong host)
    annule,           // the request was stopped from outside (application closing)
    requete_invalide, // not an http(s) address, http to a host that is not loopback, or a
                      // header that cannot be sent
    trop_volumineux   // the body is larger than OptionsHttp::tailleMaxCorps
};

// An exchange that did not end with an HTTP answer. The message holds no query string and
// no header value.
class ErreurHttp final : public std::runtime_error {
public:
    ErreurHttp(TypeErreurHttp type, int statut, const QString& message);
    TypeErreurHttp type() const { return _type; }
    // The HTTP status when one had arrived before the failure, else 0.
    int statut() const { return _statut; }

private:
    TypeErreurHttp _type;
    int _statut;
};

// The module's one HTTP client, on the UI thread.
//
// An answer with any status, 4xx and 5xx included, is a ReponseHttp, not an exception: the
// caller looks at `statut` (or `ok()`). Only an exchange without a complete answer throws
// ErreurHttp. TLS certificates are always checked; plain http is refused for every host but
// loopback (127.0.0.0/8, ::1, localhost); redirects are followed only within the same
// origin, so that headers (tokens) never leave for another host. Once the application is
// closing, no request goes out any more (annule).
class ClientHttp final {
public:
    static ClientHttp& instance();

    QCoro::Task<ReponseHttp> get(QUrl url, OptionsHttp options = {});
    QCoro::Task<ReponseHttp> post(QUrl url, QByteArray corps, QByteArray typeContenu,
                                  OptionsHttp options = {});

private:
    ClientHttp() = default;
    QNetworkAccessManager* reseau();
    QCoro::Task<ReponseHttp> envoyer(QByteArray methode, QUrl url, QByteArray corps,
                                     QByteArray typeContenu, OptionsHttp options);

    QPointer<QNetworkAccessManager> _reseau;
};

} // namespace socle
