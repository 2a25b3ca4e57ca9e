#pragma once

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/constantes.h"
#include "donnees/ordonnances/medecin.h"
#include "donnees/ordonnances/ord_erreur.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "donnees/ordonnances/service/pharma_session.h"
#include "noyau/travailleur_base.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QDebug>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The error a task of the module ends with, none when it succeeds.
template <typename T> std::optional<OrdErreur> erreurDe(QCoro::Task<T>&& tache) {
    try {
        (void)attendre(std::move(tache));
    } catch (const OrdErreur& erreur) {
        return erreur;
    }
    return std::nullopt;
}

// An ISO 8601 date and time, such as "2026-01-31T10:00:00Z".
inline QDateTime utc(const char* texte) {
    return QDateTime::fromString(QString::fromLatin1(texte), Qt::ISODate);
}

// The test controls of the stand-in prescription service, for tests of the module's
// client: forced answers, the journal of requests, and where the module sends them.
class ControleOrdonnances final {
public:
    using Json = nlohmann::ordered_json;

    explicit ControleOrdonnances(BancEssai& banc) : _banc(banc) {}

    // Before a case: a new case folder and stand-in state, an empty secure store, the module
    // pointed at the stand-in, and neither side signed in.
    void nouveauCas() {
        _banc.reinitialiser();
        _banc.stockage().vider();
        pointerSur(_banc.service().base());
        attendre(OrdSession::instance().effacer());
        attendre(PharmaSession::instance().effacer());
    }

    // An absolute path of the stand-in ("/_controle/..." or a service file), with a JSON
    // body when one is given; the answer's JSON (discarded when it is none).
    Json demander(const QByteArray& methode, const QString& chemin, const Json& corps = nullptr) {
        QUrl adresse = _banc.service().base();
        adresse.setPath(chemin);
        const auto reponse = _banc.service().envoyer(
            methode, adresse,
            corps.is_null() ? QByteArray() : QByteArray::fromStdString(corps.dump()));
        if (reponse.statut != 200)
            qWarning() << "control" << chemin << reponse.statut << reponse.corps;
        return Json::parse(reponse.corps.toStdString(), nullptr, false);
    }

    // {"chemin", "statut", then "brut" or "ok", "erreur", "champ", "autres"}.
    void forcer(const Json& forcage) {
        demander("POST", QStringLiteral("/_controle/ordonnances/forcer"), forcage);
    }

    // The file answers `autres` beside "ok": true, or, when `autres` holds "erreur", the
    // error envelope with the rest of `autres` beside it.
    void forcerEnveloppe(const char* fichier, Json autres, int statut = 200) {
        Json forcage{{"chemin", fichier}, {"statut", statut}};
        if (autres.contains("erreur")) {
            forcage["erreur"] = autres["erreur"];
            autres.erase("erreur");
        } else {
            forcage["ok"] = true;
        }
        forcage["autres"] = std::move(autres);
        forcer(forcage);
    }

    // Lets the offline store's writes started without waiting (the profile copy of each
    // new session) end before the fixture swaps the databases folder.
    static void finirEcritures() {
        for (int tour = 0; tour < 20; ++tour) {
            QCoreApplication::processEvents();
            socle::TravailleurBase::instance().attendre();
        }
    }

    // Signs a sample doctor in at the stand-in (12 is verified and keeps a signature and a
    // stamp, 13 waits for checking) and opens the session with the answer.
    Medecin connecterMedecin(int id = 12) {
        const Json reponse = demander(
            "POST", QStringLiteral("/apps/sorvane/API/ordonnances/connexion.php"),
            Json{{"email", id == 12 ? "medecin.verifie@exemple.cm" : "medecin.attente@exemple.cm"},
                 {"mot_de_passe", "ordonnance-" + std::to_string(id)},
                 {"appareil", "Sorvane windows"}});
        const auto medecin = std::make_shared<const Medecin>(Medecin::fromJson(reponse["medecin"]));
        attendre(OrdSession::instance().ouvrir(QString::fromStdString(reponse.value("jeton", "")),
                                               medecin));
        return *medecin;
    }

    // Signs a sample pharmacy in at the stand-in (40 is verified and may dispense, 41 waits
    // for checking) and opens the pharmacy's session with the answer.
    ComptePharmacie connecterPharmacie(int id = 40) {
        const Json reponse = demander(
            "POST", QStringLiteral("/apps/sorvane/API/ordonnances/pharmacie_connexion.php"),
            Json{{"email", id == 40 ? "pharmacie@exemple.cm" : "pharmacie.attente@exemple.cm"},
                 {"mot_de_passe", "ordonnance-" + std::to_string(id)},
                 {"appareil", "Sorvane windows"}});
        const auto compte = std::make_shared<const ComptePharmacie>(
            ComptePharmacie::fromJson(reponse["pharmacie"]));
        attendre(PharmaSession::instance().ouvrir(
            QString::fromStdString(reponse.value("jeton", "")), compte));
        return *compte;
    }

    // The requests received since the last reset, from the index depuis on, each as
    // "METHOD target body".
    QStringList requetes(qsizetype depuis = 0) {
        QStringList lignes;
        for (const Json& entree : journal())
            lignes.append(QString::fromStdString(entree.value("methode", "") + " " +
                                                 entree.value("cible", "") + " " +
                                                 entree.value("corps", "")));
        return lignes.mid(depuis);
    }

    // Every request received since the last reset, in order.
    Json journal() { return demander("GET", QStringLiteral("/_controle/ordonnances/journal")); }

    // The requests received after the first `debut` of the journal.
    Json journalDepuis(std::size_t debut) {
        const Json tout = journal();
        Json depuis = Json::array();
        for (std::size_t i = debut; i < tout.size(); ++i)
            depuis.push_back(tout[i]);
        return depuis;
    }

    // Points the module's service addresses at `origine`.
    static void pointerSur(const QUrl& origine) {
        qputenv("SORVANE_SERVICE_LOCAL", origine.toString().toUtf8());
        constantes::recharger();
    }

private:
    BancEssai& _banc;
};
