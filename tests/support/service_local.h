#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;
class QProcess;

// Runs the stand-in service (the program named by SORVANE_SERVICE_LOCAL_BIN) for one
// test on a free loopback port, and drives its failure simulation. Stopped by the
// destructor; the program also stops by itself when the test process goes away.
class ServiceLocal final {
public:
    struct Reponse {
        int statut = 0; // HTTP status, 0 when no answer came
        QNetworkReply::NetworkError erreur = QNetworkReply::NoError;
        QByteArray corps;
        QByteArray typeContenu;
    };

    ServiceLocal();
    ~ServiceLocal();
    ServiceLocal(const ServiceLocal&) = delete;
    ServiceLocal& operator=(const ServiceLocal&) = delete;

    // Starts the service on dossierDonnees (empty: the sample data of the source tree),
    // each simulation given as "chemin=mode". False on failure, with the reason in erreur().
    bool demarrer(const QString& dossierDonnees = QString(),
                  const QStringList& simulations = QStringList());
    // Stops the service. True when it ended by itself with status 0 (not killed).
    bool arreter();
    bool estDemarre() const;
    QString erreur() const;

    quint16 port() const;
    // "http://127.0.0.1:<port>"
    QUrl base() const;
    // "http://127.0.0.1:<port>/apps/sorvane/API/<cheminRelatif>"
    QUrl url(const QString& cheminRelatif) const;

    // Sets how the service answers one document ("*": every document without a mode of
    // its own). Modes: "normal", "erreur500", "json_malforme", "bom", "double_encodage",
    // "bloque", "lent:<ms>", "filet:<octets>/<ms>" (the body a piece at a time).
    bool simuler(const QString& chemin, const QString& mode);
    // Back to normal answers everywhere; with compteursAussi, the counters restart from 0.
    bool reinitialiser(bool compteursAussi = false);
    // How many times the document was asked for, or -1 when the service did not answer.
    int compteur(const QString& chemin);

    // One request, waited for in a local event loop; delaiMs is the transfer time-out.
    Reponse envoyer(const QByteArray& methode, const QUrl& url,
                    const QByteArray& corps = QByteArray(), int delaiMs = 5000);

private:
    std::unique_ptr<QProcess> m_processus;
    std::unique_ptr<QNetworkAccessManager> m_reseau;
    quint16 m_port = 0;
    QString m_erreur;
};
