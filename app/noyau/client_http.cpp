#include "noyau/client_http.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <coroutine>
#include <deque>
#include <utility>

using namespace Qt::StringLiterals;

namespace socle {

namespace {

// The suspended coroutine of one exchange, resumed once: by the first of the reply's end, its
// destruction or the settling of the call at the total bound.
struct Reveil {
    std::coroutine_handle<> suite;

    // False when it had already been resumed.
    bool reprendre() {
        if (!suite)
            return false;
        std::exchange(suite, {}).resume();
        return true;
    }
};

// Suspends the calling coroutine until the reply has finished or has been destroyed, or
// until the call is settled from outside through the Reveil.
// Copyable on purpose (g++ 12 may copy an awaiter): its state lives in the frame.
struct AttenteFin {
    QNetworkReply* reponse;
    // An object of the coroutine's frame: if the frame goes away first, the connections go
    // with it and nothing resumes a dead coroutine.
    QObject* contexte;
    Reveil* reveil;

    bool await_ready() const noexcept { return reponse->isFinished(); }

    void await_suspend(std::coroutine_handle<> suite) const {
        reveil->suite = suite;
        const auto reprendre = [reponse = reponse, contexte = contexte, reveil = reveil] {
            // Only once: finished is followed by destroyed when the reply is deleted.
            QObject::disconnect(reponse, nullptr, contexte, nullptr);
            reveil->reprendre();
        };
        QObject::connect(reponse, &QNetworkReply::finished, contexte, reprendre);
        QObject::connect(reponse, &QObject::destroyed, contexte, reprendre);
    }

    void await_resume() const noexcept {}
};

// Whatever happens to the coroutine, its reply goes away with the event loop's next turn.
struct LiberationReponse {
    QPointer<QNetworkReply> reponse;
    ~LiberationReponse() {
        if (reponse)
            reponse->deleteLater();
    }
};

QString adresseSansSecret(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

bool enteteEnvoyable(const QByteArray& texte) {
    return !texte.contains('\r') && !texte.contains('\n') && !texte.contains('\0');
}

// Qt reports an HTTP answer of status >= 400 as an error too; those are answers here.
bool estReponseHttp(QNetworkReply::NetworkError erreur, int statut) {
    if (statut < 400)
        return false;
    return (erreur >= QNetworkReply::ContentAccessDenied &&
            erreur <= QNetworkReply::UnknownContentError) ||
           erreur == QNetworkReply::ProtocolInvalidOperationError ||
           (erreur >= QNetworkReply::InternalServerError &&
            erreur <= QNetworkReply::UnknownServerError);
}

// Why the client itself stopped a reply.
enum class Arret { aucun, delai, debit, taille };

TypeErreurHttp classer(QNetworkReply::NetworkError erreur, Arret arret) {
    switch (erreur) {
    case QNetworkReply::OperationCanceledError:
        switch (arret) {
        case Arret::aucun:
            return TypeErreurHttp::annule;
        case Arret::delai:
        case Arret::debit:
            return TypeErreurHttp::delai_depasse;
        case Arret::taille:
            return TypeErreurHttp::trop_volumineux;
        }
        return TypeErreurHttp::annule;
    case QNetworkReply::TimeoutError:
        return TypeErreurHttp::delai_depasse;
    case QNetworkReply::SslHandshakeFailedError:
        return TypeErreurHttp::tls;
    default:
        return TypeErreurHttp::reseau;
    }
}

// 127.0.0.0/8, ::1 (IPv4-mapped forms included) or "localhost".
bool estBoucleLocale(const QString& hote) {
    if (hote.compare("localhost"_L1, Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress adresse;
    return adresse.setAddress(hote) && adresse.isLoopback();
}

// The minimum rate of a transfer. Each arrival gives the moment (since the request started)
// when the last `octets` bytes will be older than `fenetre`: if nothing more comes by then,
// some window of that length will have held fewer than `octets` bytes.
class SuiviDebit final {
public:
    explicit SuiviDebit(DebitMinimal debit) : _debit(debit) { _arrivees.push_back({0, 0}); }

    // `total` bytes have arrived `instant` ms after the start; answers the failing moment.
    qint64 noter(qint64 instant, qint64 total) {
        if (total > _arrivees.back().total)
            _arrivees.push_back({instant, total});
        // An arrival with `octets` bytes or more after it bounds no failing window any more.
        while (_arrivees.size() > 1 && _arrivees.front().total <= total - _debit.octets)
            _arrivees.pop_front();
        return echeance();
    }

    qint64 echeance() const { return _arrivees.front().instant + qint64(_debit.fenetre.count()); }

private:
    struct Arrivee {
        qint64 instant;
        qint64 total;
    };
    DebitMinimal _debit;
    std::deque<Arrivee> _arrivees;
};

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
    case TypeErreurHttp::trop_volumineux:
        return u"trop_volumineux"_s;
    }
    return QString();
}

} // namespace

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

QCoro::Task<ReponseHttp> ClientHttp::envoyer(QByteArray methode, QUrl url, QByteArray corps,
                                             QByteArray typeContenu, OptionsHttp options) {
    const QString adresse = adresseSansSecret(url);
    // During the application's teardown the event loop is gone: nothing may start.
    if (QCoreApplication::instance() == nullptr || QCoreApplication::closingDown())
        throw ErreurHttp(TypeErreurHttp::annule, 0,
                         u"application en cours de fermeture : "_s + adresse);
    Q_ASSERT_X(QThread::currentThread() == QCoreApplication::instance()->thread(), "ClientHttp",
               "requests start on the UI thread");

    if (!url.isValid() || (url.scheme() != "https"_L1 && url.scheme() != "http"_L1) ||
        url.host().isEmpty())
        throw ErreurHttp(TypeErreurHttp::requete_invalide, 0, u"adresse refusée : "_s + adresse);
    if (url.scheme() == "http"_L1 && !estBoucleLocale(url.host()))
        throw ErreurHttp(TypeErreurHttp::requete_invalide, 0,
                         u"http refusé hors de la boucle locale : "_s + adresse);

    QNetworkRequest requete(url);
    requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    for (const auto& [nom, valeur] : options.entetes) {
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
    LiberationReponse liberation{methode == "POST" ? gestionnaire->post(requete, corps)
                                                   : gestionnaire->get(requete)};
    QPointer<QNetworkReply> reponse = liberation.reponse;
    QElapsedTimer chrono;
    chrono.start();

    // The context of every connection to the reply: they go with the coroutine's frame,
    // while the reply itself lives until the event loop's next turn.
    QObject contexte;

    // The client stops a reply from the event loop, never from inside one of the reply's or
    // a timer's own signals: the coroutine, which owns the timers, may end as the reply
    // finishes. The first reason wins.
    Arret arret = Arret::aucun;
    const auto arreter = [&arret, reponse](Arret raison) {
        if (arret == Arret::aucun)
            arret = raison;
        if (reponse)
            QMetaObject::invokeMethod(reponse.data(), &QNetworkReply::abort, Qt::QueuedConnection);
    };

    // Precise: a coarse timer may fire up to 5 % early, before the time it stands for.
    QTimer minuteurTotal;
    QTimer minuteurInactivite;
    QTimer minuteurDebit;
    for (QTimer* minuteur : {&minuteurTotal, &minuteurInactivite, &minuteurDebit})
        minuteur->setTimerType(Qt::PreciseTimer);
    if (options.delaiTotal) {
        minuteurTotal.setSingleShot(true);
        QObject::connect(&minuteurTotal, &QTimer::timeout, &contexte,
                         [&arreter] { arreter(Arret::delai); });
        minuteurTotal.start(*options.delaiTotal);
    }
    if (options.delaiInactivite) {
        minuteurInactivite.setSingleShot(true);
        minuteurInactivite.setInterval(*options.delaiInactivite);
        QObject::connect(&minuteurInactivite, &QTimer::timeout, &contexte,
                         [&arreter] { arreter(Arret::delai); });
        const auto relancer = [&minuteurInactivite] { minuteurInactivite.start(); };
        QObject::connect(reponse.data(), &QNetworkReply::metaDataChanged, &contexte, relancer);
        QObject::connect(reponse.data(), &QNetworkReply::readyRead, &contexte, relancer);
        QObject::connect(reponse.data(), &QNetworkReply::downloadProgress, &contexte, relancer);
        QObject::connect(reponse.data(), &QNetworkReply::uploadProgress, &contexte, relancer);
        minuteurInactivite.start();
    }
    std::optional<SuiviDebit> debit;
    if (options.debitMinimal && options.debitMinimal->octets > 0) {
        debit.emplace(*options.debitMinimal);
        minuteurDebit.setSingleShot(true);
        // What reached the reply while this thread was busy is still queued when the timer
        // fires: it is counted first (a queued call runs after it), so that a busy thread alone
        // never makes a transfer too slow.
        QObject::connect(&minuteurDebit, &QTimer::timeout, &contexte, [&] {
            QMetaObject::invokeMethod(
                &contexte,
                [&] {
                    if (!debit || minuteurDebit.isActive())
                        return;
                    // A coarse timer may fire a little early.
                    const qint64 reste = debit->echeance() - chrono.elapsed();
                    if (reste <= 0)
                        arreter(Arret::debit);
                    else
                        minuteurDebit.start(std::chrono::milliseconds(reste));
                },
                Qt::QueuedConnection);
        });
        minuteurDebit.start(std::chrono::milliseconds(debit->echeance()));
    }

    // The body waits in the reply until the end, so what is available is what has arrived.
    const qint64 tailleMax = options.tailleMaxCorps;
    QObject::connect(
        reponse.data(), &QNetworkReply::metaDataChanged, &contexte, [&arreter, reponse, tailleMax] {
            const QVariant annoncee = reponse->header(QNetworkRequest::ContentLengthHeader);
            if (annoncee.isValid() && annoncee.toLongLong() > tailleMax)
                arreter(Arret::taille);
        });
    QObject::connect(reponse.data(), &QNetworkReply::readyRead, &contexte, [&, reponse] {
        const qint64 recus = reponse->bytesAvailable();
        if (recus > tailleMax)
            arreter(Arret::taille);
        if (debit) {
            const qint64 maintenant = chrono.elapsed();
            const qint64 echeance = debit->noter(maintenant, recus);
            minuteurDebit.start(
                std::chrono::milliseconds(std::max<qint64>(0, echeance - maintenant)));
        }
    });

    // The settling bound resumes the coroutine from the event loop, never inside the timer's
    // own signal: the timer belongs to the frame that ends right after.
    Reveil reveil;
    bool regle = false;
    QTimer minuteurReglement;
    if (options.delaiReglement) {
        minuteurReglement.setTimerType(Qt::PreciseTimer);
        minuteurReglement.setSingleShot(true);
        QObject::connect(
            &minuteurReglement, &QTimer::timeout, &contexte,
            [&regle, &reveil, &contexte, reponse] {
                if (!reveil.suite)
                    return;
                regle = true;
                if (reponse)
                    QObject::disconnect(reponse.data(), nullptr, &contexte, nullptr);
                reveil.reprendre();
            },
            Qt::QueuedConnection);
        minuteurReglement.start(*options.delaiReglement);
    }

    AttenteFin attente{reponse.data(), &contexte, &reveil};
    co_await attente;

    if (regle) {
        // The request runs on by itself: its answer, whenever it comes, is dropped unread.
        if (reponse) {
            liberation.reponse = nullptr;
            if (reponse->isFinished())
                reponse->deleteLater();
            else
                QObject::connect(reponse.data(), &QNetworkReply::finished, reponse.data(),
                                 &QObject::deleteLater);
        }
        throw ErreurHttp(TypeErreurHttp::delai_depasse, 0, u"délai dépassé ("_s + adresse + u")"_s);
    }

    if (reponse.isNull())
        throw ErreurHttp(TypeErreurHttp::annule, 0, u"requête interrompue : "_s + adresse);

    const int statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Also when the reply had ended before the client's own stop could reach it.
    if (arret == Arret::taille || reponse->bytesAvailable() > tailleMax)
        throw ErreurHttp(TypeErreurHttp::trop_volumineux, statut,
                         u"réponse trop volumineuse, plus de %1 octets ("_s.arg(tailleMax) +
                             adresse + u")"_s);
    const QNetworkReply::NetworkError erreur = reponse->error();
    if (erreur != QNetworkReply::NoError && !estReponseHttp(erreur, statut)) {
        const TypeErreurHttp type = classer(erreur, arret);
        QString detail;
        if (type == TypeErreurHttp::delai_depasse && arret == Arret::delai)
            detail = u"délai dépassé"_s;
        else if (type == TypeErreurHttp::delai_depasse && arret == Arret::debit)
            detail = u"débit trop faible, moins de %1 octets en %2 ms"_s
                         .arg(options.debitMinimal->octets)
                         .arg(options.debitMinimal->fenetre.count());
        else
            detail = reponse->errorString();
        // Qt may quote the whole address, query string included.
        detail.replace(url.toString(), adresse);
        throw ErreurHttp(type, statut, detail + u" ("_s + adresse + u")"_s);
    }

    ReponseHttp resultat;
    resultat.statut = statut;
    resultat.corps = reponse->readAll();
    resultat.entetes = reponse->rawHeaderPairs();
    co_return resultat;
}

} // namespace socle
