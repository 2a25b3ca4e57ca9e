/*
 * Sends GET and POST requests through one shared network manager and gives the outcome to the
 * calling coroutine. get() and post() both end in envoyer(), which checks the address and headers,
 * starts the request, arms the optional timers and suspends until the reply finishes or is
 * destroyed. It then returns a ReponseHttp or throws an ErreurHttp. An HTTP error status such as
 * 404 is a normal answer; exceptions stand for refused requests, transport failures, time-outs and
 * cancellations.
 */
#include "socle/client_http.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <coroutine>

using namespace Qt::StringLiterals;

namespace socle {

namespace {

// Suspends the calling coroutine until the reply has finished or has been destroyed.
// Copyable on purpose (g++ 12 may copy an awaiter): it holds no state of its own.
struct AttenteFin {
    QNetworkReply* reponse;
    // An object of the coroutine's frame: if the frame goes away first, the connections go
    // with it and nothing resumes a dead coroutine.
    QObject* contexte;

    // A reply that has already finished will not emit finished again, so suspending on it could
    // leave the coroutine waiting.
    bool await_ready() const noexcept { return reponse->isFinished(); }

    void await_suspend(std::coroutine_handle<> suite) const {
        const auto reprendre = [reponse = reponse, contexte = contexte, suite] {
            // Only once: finished is followed by destroyed when the reply is deleted.
            QObject::disconnect(reponse, nullptr, contexte, nullptr);
            // Comes after the disconnection because resuming may run the coroutine to its end and
            // destroy contexte.
            suite.resume();
        };
        QObject::connect(reponse, &QNetworkReply::finished, contexte, reprendre);
        QObject::connect(reponse, &QObject::destroyed, contexte, reprendre);
    }

    void await_resume() const noexcept {}
};

// Whatever happens to the coroutine, its reply goes away with the event loop's next turn.
struct LiberationReponse {
    // Becomes null if the reply is destroyed elsewhere first, so the destructor never touches a
    // dead object.
    QPointer<QNetworkReply> reponse;
    ~LiberationReponse() {
        if (reponse)
            reponse->deleteLater();
    }
};

// Drops the user info, query and fragment, which may carry credentials, so that error messages can
// quote the rest.
QString adresseSansSecret(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

// A line break inside a header would begin another header line, so CR, LF and NUL are refused.
bool enteteEnvoyable(const QByteArray& texte) {
    return !texte.contains('\r') && !texte.contains('\n') && !texte.contains('\0');
}

// Qt reports an HTTP answer of status >= 400 as an error too; those are answers here.
bool estReponseHttp(QNetworkReply::NetworkError erreur, int statut) {
    // An error with a status below 400 is a broken exchange, for example a connection lost after a
    // 200. A 404 arrives as ContentNotFoundError, inside the first range below, and counts as an
    // answer.
    if (statut < 400)
        return false;
    return (erreur >= QNetworkReply::ContentAccessDenied &&
            erreur <= QNetworkReply::UnknownContentError) ||
           erreur == QNetworkReply::ProtocolInvalidOperationError ||
           (erreur >= QNetworkReply::InternalServerError &&
            erreur <= QNetworkReply::UnknownServerError);
}

// abort() reports the same cancellation error whoever calls it; delaiEcoule tells our own time-out
// from another interruption.
TypeErreurHttp classer(QNetworkReply::NetworkError erreur, bool delaiEcoule) {
    switch (erreur) {
    case QNetworkReply::OperationCanceledError:
        return delaiEcoule ? TypeErreurHttp::delai_depasse : TypeErreurHttp::annule;
    case QNetworkReply::TimeoutError:
        return TypeErreurHttp::delai_depasse;
    case QNetworkReply::SslHandshakeFailedError:
        return TypeErreurHttp::tls;
    default:
        return TypeErreurHttp::reseau;
    }
}

QString nomType(TypeErreurHttp type) {
    switch (type) {
    case TypeErreurHttp::reseau:
        return u"reseau"_s;
    case TypeErreurHttp::delai_depasse:
        return u"delai_depasse"_s;
    case TypeErreurHttp::tls:
        return u"tls"_s;
    case TypeErreurHttp::annule:
        return u"annule"_s;
    case TypeErreurHttp::requete_invalide:
        return u"requete_invalide"_s;
    }
    return QString();
}

} // namespace

// Names compare without regard to case and the first match wins. A missing header and an empty one
// give the same empty result.
QByteArray ReponseHttp::entete(QByteArrayView nom) const {
    for (const auto& [cle, valeur] : entetes) {
        if (nom.compare(cle, Qt::CaseInsensitive) == 0)
            return valeur;
    }
    return QByteArray();
}

ErreurHttp::ErreurHttp(TypeErreurHttp type, int statut, const QString& message)
    : std::runtime_error(QString(nomType(type) + u": "_s + message).toStdString()), _type(type),
      _statut(statut) {}

ClientHttp& ClientHttp::instance() {
    static ClientHttp client;
    return client;
}

QNetworkAccessManager* ClientHttp::reseau() {
    // Owned by the application object, so that it goes before Qt's own teardown.
    if (_reseau.isNull())
        _reseau = new QNetworkAccessManager(QCoreApplication::instance());
    return _reseau.data();
}

QCoro::Task<ReponseHttp> ClientHttp::get(QUrl url, OptionsHttp options) {
    return envoyer("GET", std::move(url), QByteArray(), QByteArray(), std::move(options));
}

QCoro::Task<ReponseHttp> ClientHttp::post(QUrl url, QByteArray corps, QByteArray typeContenu,
                                          OptionsHttp options) {
    return envoyer("POST", std::move(url), std::move(corps), std::move(typeContenu),
                   std::move(options));
}

// The parameters are taken by value so that the coroutine's frame owns them across the suspension.
// Any method other than "POST" is sent as a GET, and its body is then ignored.
QCoro::Task<ReponseHttp> ClientHttp::envoyer(QByteArray methode, QUrl url, QByteArray corps,
                                             QByteArray typeContenu, OptionsHttp options) {
    Q_ASSERT_X(QCoreApplication::instance() != nullptr &&
                   QThread::currentThread() == QCoreApplication::instance()->thread(),
               "ClientHttp", "requests start on the UI thread");

    const QString adresse = adresseSansSecret(url);
    if (!url.isValid() || (url.scheme() != "https"_L1 && url.scheme() != "http"_L1) ||
        url.host().isEmpty())
        throw ErreurHttp(TypeErreurHttp::requete_invalide, 0, u"adresse refusée : "_s + adresse);

    QNetworkRequest requete(url);
    // Redirects are followed only to the same scheme, host and port, so the caller's headers do
    // not travel to another server.
    requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    for (const auto& [nom, valeur] : options.entetes) {
        // A colon ends the name on the wire, so a name containing one would be read as a shorter
        // name.
        if (nom.isEmpty() || !enteteEnvoyable(nom) || nom.contains(':') || !enteteEnvoyable(valeur))
            throw ErreurHttp(TypeErreurHttp::requete_invalide, 0,
                             u"en-tête impossible à envoyer vers "_s + adresse);
        requete.setRawHeader(nom, valeur);
    }
    if (!typeContenu.isEmpty()) {
        if (!enteteEnvoyable(typeContenu))
            throw ErreurHttp(TypeErreurHttp::requete_invalide, 0,
                             u"type de contenu impossible à envoyer vers "_s + adresse);
        requete.setRawHeader("Content-Type", typeContenu);
    }

    QNetworkAccessManager* gestionnaire = reseau();
    // Held from the moment the request starts, so the reply is released on a throw as well as on a
    // return. Being declared before the timers, it is destroyed after them.
    LiberationReponse liberation{methode == "POST" ? gestionnaire->post(requete, corps)
                                                   : gestionnaire->get(requete)};
    QPointer<QNetworkReply> reponse = liberation.reponse;

    // A time-out aborts the reply from the event loop, never from inside a timer's own
    // signal: the coroutine, which owns the timers, may end as the reply finishes.
    bool delaiEcoule = false;
    // The flag is captured by reference and lives in the frame. The timers are declared after it
    // and destroyed before it, so no time-out can write to a dead flag.
    const auto expirer = [&delaiEcoule, reponse] {
        delaiEcoule = true;
        if (reponse)
            QMetaObject::invokeMethod(reponse.data(), &QNetworkReply::abort, Qt::QueuedConnection);
    };
    QTimer minuteurTotal;
    QTimer minuteurInactivite;
    // This limit covers the whole exchange and is never restarted, however steadily data arrives.
    if (options.delaiTotal) {
        minuteurTotal.setSingleShot(true);
        QObject::connect(&minuteurTotal, &QTimer::timeout, reponse.data(), expirer);
        minuteurTotal.start(*options.delaiTotal);
    }
    if (options.delaiInactivite) {
        minuteurInactivite.setSingleShot(true);
        minuteurInactivite.setInterval(*options.delaiInactivite);
        QObject::connect(&minuteurInactivite, &QTimer::timeout, reponse.data(), expirer);
        // Starting a running timer begins its interval again: with 60 seconds allowed, activity at
        // second 50 moves the deadline to second 110.
        const auto relancer = [&minuteurInactivite] { minuteurInactivite.start(); };
        QObject::connect(reponse.data(), &QNetworkReply::metaDataChanged, &minuteurInactivite,
                         relancer);
        QObject::connect(reponse.data(), &QNetworkReply::readyRead, &minuteurInactivite, relancer);
        QObject::connect(reponse.data(), &QNetworkReply::downloadProgress, &minuteurInactivite,
                         relancer);
        QObject::connect(reponse.data(), &QNetworkReply::uploadProgress, &minuteurInactivite,
                         relancer);
        // Started before any signal arrives, so a server that never answers runs out of time too.
        minuteurInactivite.start();
    }

    QObject gardien;
    AttenteFin attente{reponse.data(), &gardien};
    co_await attente;

    // The reply was destroyed while we waited, so there is neither status nor error left to read.
    if (reponse.isNull())
        throw ErreurHttp(TypeErreurHttp::annule, 0, u"requête interrompue : "_s + adresse);

    // Without an HTTP answer the attribute is missing and toInt() gives 0, which then goes into
    // the error as its status.
    const int statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError erreur = reponse->error();
    if (erreur != QNetworkReply::NoError && !estReponseHttp(erreur, statut)) {
        const TypeErreurHttp type = classer(erreur, delaiEcoule);
        // After our own abort, Qt's text would speak of a cancellation, so the time-out gets its
        // own wording.
        QString detail = type == TypeErreurHttp::delai_depasse && delaiEcoule
                             ? u"délai dépassé"_s
                             : reponse->errorString();
        // Qt may quote the whole address, query string included.
        detail.replace(url.toString(), adresse);
        throw ErreurHttp(type, statut, detail + u" ("_s + adresse + u")"_s);
    }

    // Reached by successes and by HTTP error statuses alike; callers must look at statut
    // themselves.
    ReponseHttp resultat;
    resultat.statut = statut;
    resultat.corps = reponse->readAll();
    resultat.entetes = reponse->rawHeaderPairs();
    co_return resultat;
}

} // namespace socle
