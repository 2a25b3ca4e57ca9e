/*
 * Runs a service program as a child process and talks HTTP to it on the loopback address.
 * demarrer() launches the program with port 0 and blocks until the port it really listens on can
 * be read from its standard output. That number, kept in m_port, is what base() and url() build
 * addresses from, so it has to be known before a request is made. The control calls and the tests'
 * own requests go through envoyer(), which turns Qt's asynchronous network reply into a blocking
 * call. arreter() clears the port and the process, and also serves restarts, failed starts and
 * destruction.
 */
#include "service_local.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QProcess>
#include <QUrlQuery>
#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

// Generous: the wait ends as soon as the port is printed, and under the sanitizers on a
// busy machine the start takes seconds.
constexpr int delaiDemarrageMs = 60'000;
constexpr int delaiArretMs = 5'000;

QByteArray corpsJson(const nlohmann::ordered_json& valeur) {
    return QByteArray::fromStdString(valeur.dump());
}

} // namespace

ServiceLocal::ServiceLocal() : m_reseau(std::make_unique<QNetworkAccessManager>()) {}

// The body runs before the members are destroyed, so arreter() can still use both the process and
// the network manager.
ServiceLocal::~ServiceLocal() {
    arreter();
}

bool ServiceLocal::demarrer(const QString& dossierDonnees, const QStringList& simulations) {
    arreter();
    m_erreur.clear();

    const QString programme = qEnvironmentVariable("SORVANE_SERVICE_LOCAL_BIN");
    if (programme.isEmpty()) {
        m_erreur = u"SORVANE_SERVICE_LOCAL_BIN is not set: cannot start service_local"_s;
        return false;
    }

    QStringList arguments{u"--port"_s, u"0"_s, u"--arret-sur-stdin"_s};
    if (!dossierDonnees.isEmpty())
        arguments << u"--donnees"_s << dossierDonnees;
    for (const QString& simulation : simulations)
        arguments << u"--simuler"_s << simulation;

    m_processus = std::make_unique<QProcess>();
    // Standard output must stay separate, since the port is read from it; error output goes
    // straight to the test's own.
    m_processus->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_processus->start(programme, arguments);
    if (!m_processus->waitForStarted(delaiDemarrageMs)) {
        m_erreur =
            u"service_local did not start (%1): %2"_s.arg(programme, m_processus->errorString());
        m_processus.reset();
        return false;
    }

    // The program's first and only line on standard output is "PORT <n>".
    const QDeadlineTimer echeance(delaiDemarrageMs);
    while (!m_processus->canReadLine()) {
        // The three conditions cover a program that has ended, time used up across several reads,
        // and a wait that brought nothing.
        if (m_processus->state() != QProcess::Running || echeance.hasExpired() ||
            !m_processus->waitForReadyRead(int(echeance.remainingTime()))) {
            // The message is composed before arreter(), which destroys the process holding the
            // exit code but leaves m_erreur alone.
            if (m_processus->state() != QProcess::Running)
                m_erreur = u"service_local ended before listening (exit code %1)"_s.arg(
                    m_processus->exitCode());
            else
                m_erreur =
                    u"service_local did not print its port within %1 ms"_s.arg(delaiDemarrageMs);
            arreter();
            return false;
        }
    }

    const QByteArray ligne = m_processus->readLine().trimmed();
    bool ok = false;
    // "PORT 49152" gives 49152. With another prefix ok stays false, and 0 or 65536 is refused
    // below before the cast to 16 bits could wrap it.
    const uint port = ligne.startsWith("PORT ") ? ligne.mid(5).toUInt(&ok) : 0;
    if (!ok || port == 0 || port > 65535) {
        m_erreur = u"service_local printed an unexpected line: %1"_s.arg(QString::fromUtf8(ligne));
        arreter();
        return false;
    }
    m_port = quint16(port);
    return true;
}

bool ServiceLocal::arreter() {
    m_port = 0;
    if (!m_processus)
        return true;

    // Idle keep-alive connections would hold the service's workers while it stops.
    m_reseau->clearConnectionCache();
    bool propre = true;
    if (m_processus->state() != QProcess::NotRunning) {
        m_processus->terminate();
        if (!m_processus->waitForFinished(delaiArretMs)) {
            propre = false;
            m_processus->kill();
            m_processus->waitForFinished(delaiArretMs);
        }
    }
    // A process that had already crashed or exited with a non-zero status also gives false, even
    // though nothing was killed here.
    propre =
        propre && m_processus->exitStatus() == QProcess::NormalExit && m_processus->exitCode() == 0;
    m_processus.reset();
    return propre;
}

bool ServiceLocal::estDemarre() const {
    return m_processus && m_processus->state() == QProcess::Running && m_port != 0;
}

QString ServiceLocal::erreur() const {
    return m_erreur;
}

quint16 ServiceLocal::port() const {
    return m_port;
}

QUrl ServiceLocal::base() const {
    QUrl adresse;
    adresse.setScheme(u"http"_s);
    adresse.setHost(u"127.0.0.1"_s);
    adresse.setPort(m_port);
    return adresse;
}

QUrl ServiceLocal::url(const QString& cheminRelatif) const {
    QString chemin = cheminRelatif;
    // "/a.json" and "a.json" give the same address. The path is set in decoded form, so a "?" in
    // it is escaped and does not start a query.
    while (chemin.startsWith(u'/'))
        chemin.remove(0, 1);
    QUrl adresse = base();
    adresse.setPath(u"/apps/sorvane/API/"_s + chemin);
    return adresse;
}

bool ServiceLocal::simuler(const QString& chemin, const QString& mode) {
    QUrl adresse = base();
    adresse.setPath(u"/_controle/simuler"_s);
    const auto corps = corpsJson({{"chemin", chemin.toStdString()}, {"mode", mode.toStdString()}});
    return envoyer("POST", adresse, corps).statut == 200;
}

bool ServiceLocal::reinitialiser(bool compteursAussi) {
    QUrl adresse = base();
    adresse.setPath(u"/_controle/reinitialiser"_s);
    return envoyer("POST", adresse, corpsJson({{"compteurs", compteursAussi}})).statut == 200;
}

int ServiceLocal::compteur(const QString& chemin) {
    QUrl adresse = base();
    adresse.setPath(u"/_controle/compteur"_s);
    QUrlQuery requete;
    // Encoded beforehand so that separators stay part of the value: "a&b" travels as "a%26b"
    // instead of being cut at the ampersand.
    requete.addQueryItem(u"chemin"_s, QString::fromLatin1(QUrl::toPercentEncoding(chemin)));
    adresse.setQuery(requete);

    const Reponse reponse = envoyer("GET", adresse);
    if (reponse.statut != 200)
        return -1;
    // With exceptions off, malformed JSON yields a discarded value, which is_object() rejects, so
    // it ends as -1 too.
    const auto valeur = nlohmann::ordered_json::parse(reponse.corps.toStdString(), nullptr, false);
    if (!valeur.is_object() || !valeur.contains("compteur") ||
        !valeur["compteur"].is_number_unsigned())
        return -1;
    return valeur["compteur"].get<int>();
}

ServiceLocal::Reponse ServiceLocal::envoyer(const QByteArray& methode, const QUrl& url,
                                            const QByteArray& corps, int delaiMs) {
    QNetworkRequest requete(url);
    // The time-out counts time without any bytes moving, so a slow but steady body may take longer
    // in total.
    requete.setTransferTimeout(delaiMs);
    if (!corps.isEmpty())
        requete.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);

    QNetworkReply* reponseReseau = m_reseau->sendCustomRequest(requete, methode, corps);
    QEventLoop boucle;
    QObject::connect(reponseReseau, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
    // No event is processed between sending and this check, so the finished signal cannot be
    // missed. While the loop runs, the test's other timers and slots run as well.
    if (!reponseReseau->isFinished())
        boucle.exec();

    Reponse reponse;
    // Without an HTTP answer the attribute is an invalid variant, which converts to 0.
    reponse.statut = reponseReseau->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reponse.erreur = reponseReseau->error();
    reponse.corps = reponseReseau->readAll();
    reponse.typeContenu = reponseReseau->rawHeader("Content-Type");
    reponseReseau->deleteLater();
    return reponse;
}
