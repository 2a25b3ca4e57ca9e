#include "stockage_securise/stockage_securise_plugin.h"

#include <QLoggingCategory>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <qt6keychain/keychain.h>
#include <string>
#include <string_view>

Q_LOGGING_CATEGORY(lcStockageSecurise, "sorvane.plugins.stockage_securise")

// Every keychain call is an asynchronous QKeychain job that frees itself once finished;
// the channel's response is answered from the job's finished signal, so the UI thread
// never waits on the keyring. Neither a value nor a key ever reaches a log or a message.

namespace {

using Json = nlohmann::ordered_json;

// The one service every entry is stored under; the caller's "cle" is the entry's key.
QString service() {
    return QStringLiteral("Sorvane");
}

void repondreJson(MoteurReponseRef reponse, const Json& valeur) {
    // Replacing invalid UTF-8 keeps dump() from throwing.
    MoteurReponseSucces(reponse,
                        valeur.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
}

void repondreEchec(MoteurReponseRef reponse, const char* methode, const QKeychain::Job* job) {
    // QKeychain's error texts describe the failure, never the stored data.
    qCWarning(lcStockageSecurise).nospace() << "« " << methode << " » a échoué (erreur QKeychain "
                                            << job->error() << ") : " << job->errorString();
    MoteurReponseErreur(reponse, STOCKAGE_SECURISE_ERREUR_INDISPONIBLE,
                        job->errorString().toUtf8().constData());
}

template <class Job> Job* nouveauJob(const QString& cle) {
    auto* job = new Job(service());
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // no plaintext store, even without a keyring
    job->setKey(cle);
    return job;
}

// "lire" and "contient": an absent entry is an answer (null or false), not a failure.
void lire(const QString& cle, bool presenceSeulement, MoteurReponseRef reponse) {
    auto* job = nouveauJob<QKeychain::ReadPasswordJob>(cle);
    QObject::connect(
        job, &QKeychain::Job::finished, job, [reponse, presenceSeulement](QKeychain::Job* fini) {
            const char* methode = presenceSeulement ? "contient" : "lire";
            switch (fini->error()) {
            case QKeychain::NoError:
                if (presenceSeulement)
                    repondreJson(reponse, true);
                else
                    repondreJson(
                        reponse,
                        static_cast<QKeychain::ReadPasswordJob*>(fini)->textData().toStdString());
                break;
            case QKeychain::EntryNotFound:
                repondreJson(reponse, presenceSeulement ? Json(false) : Json(nullptr));
                break;
            default:
                repondreEchec(reponse, methode, fini);
            }
        });
    job->start();
}

void ecrire(const QString& cle, const QString& valeur, MoteurReponseRef reponse) {
    auto* job = nouveauJob<QKeychain::WritePasswordJob>(cle);
    job->setTextData(valeur);
    QObject::connect(job, &QKeychain::Job::finished, job, [reponse](QKeychain::Job* fini) {
        if (fini->error() == QKeychain::NoError)
            repondreJson(reponse, nullptr);
        else
            repondreEchec(reponse, "ecrire", fini);
    });
    job->start();
}

// Deleting what is not there leaves the store as asked: a success.
void supprimer(const QString& cle, MoteurReponseRef reponse) {
    auto* job = nouveauJob<QKeychain::DeletePasswordJob>(cle);
    QObject::connect(job, &QKeychain::Job::finished, job, [reponse](QKeychain::Job* fini) {
        if (fini->error() == QKeychain::NoError || fini->error() == QKeychain::EntryNotFound)
            repondreJson(reponse, nullptr);
        else
            repondreEchec(reponse, "supprimer", fini);
    });
    job->start();
}

// The text field `nom` of an object, or nothing when it is missing or not a text.
std::optional<QString> champTexte(const Json& objet, const char* nom) {
    const auto champ = objet.find(nom);
    if (champ == objet.end() || !champ->is_string())
        return std::nullopt;
    return QString::fromStdString(champ->get_ref<const std::string&>());
}

void gererMethode(const char* methodeC, const char* argumentsJson, MoteurReponseRef reponse,
                  void* /*donnees*/) {
    const std::string_view methode = methodeC != nullptr ? methodeC : "";
    if (methode != "lire" && methode != "ecrire" && methode != "supprimer" &&
        methode != "contient") {
        MoteurReponseNonImplementee(reponse);
        return;
    }

    // Without exceptions, a parse failure gives a "discarded" value, which is no object.
    const Json arguments =
        Json::parse(argumentsJson != nullptr ? argumentsJson : "", nullptr, false);
    if (!arguments.is_object()) {
        MoteurReponseErreur(reponse, MOTEUR_ERREUR_ARGUMENTS,
                            "Les arguments doivent être un objet JSON");
        return;
    }
    const std::optional<QString> cle = champTexte(arguments, "cle");
    if (!cle || cle->isEmpty()) {
        MoteurReponseErreur(reponse, MOTEUR_ERREUR_ARGUMENTS,
                            "« cle » doit être un texte non vide");
        return;
    }

    if (methode == "lire") {
        lire(*cle, false, reponse);
    } else if (methode == "contient") {
        lire(*cle, true, reponse);
    } else if (methode == "supprimer") {
        supprimer(*cle, reponse);
    } else {
        const std::optional<QString> valeur = champTexte(arguments, "valeur");
        if (!valeur) {
            MoteurReponseErreur(reponse, MOTEUR_ERREUR_ARGUMENTS, "« valeur » doit être un texte");
            return;
        }
        ecrire(*cle, *valeur, reponse);
    }
}

} // namespace

void StockageSecurisePluginEnregistrer(MoteurRegistrarRef registrar) {
    MoteurMessagerDefinirGestionnaire(MoteurRegistrarMessager(registrar), STOCKAGE_SECURISE_CANAL,
                                      &gererMethode, nullptr);
}
