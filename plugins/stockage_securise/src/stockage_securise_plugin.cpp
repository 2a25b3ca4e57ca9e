#include "stockage_securise/stockage_securise_plugin.h"

#include <QCryptographicHash>
#include <QList>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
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

// What a keyring job reported when it failed. QKeychain's error texts describe the
// failure, never the stored data.
struct Echec {
    int code = 0;
    QString texte;
};

Echec echecDe(const QKeychain::Job* job) {
    return {static_cast<int>(job->error()), job->errorString()};
}

void repondreEchec(MoteurReponseRef reponse, const char* methode, const Echec& echec) {
    qCWarning(lcStockageSecurise).nospace() << "« " << methode << " » a échoué (erreur QKeychain "
                                            << echec.code << ") : " << echec.texte;
    MoteurReponseErreur(reponse, STOCKAGE_SECURISE_ERREUR_INDISPONIBLE,
                        echec.texte.toUtf8().constData());
}

template <class Job> Job* nouveauJob(const QString& cle) {
    auto* job = new Job(service());
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // no plaintext store, even without a keyring
    job->setKey(cle);
    return job;
}

using Suite = std::function<void(std::optional<Echec>)>;
using SuiteLecture = std::function<void(std::optional<Echec>, std::optional<QString>)>;

// One keyring entry as it is: an absent entry reads as none, deleting one succeeds.
void lireEntree(const QString& cle, SuiteLecture suite) {
    auto* job = nouveauJob<QKeychain::ReadPasswordJob>(cle);
    QObject::connect(
        job, &QKeychain::Job::finished, job, [suite = std::move(suite)](QKeychain::Job* fini) {
            switch (fini->error()) {
            case QKeychain::NoError:
                suite(std::nullopt, static_cast<QKeychain::ReadPasswordJob*>(fini)->textData());
                break;
            case QKeychain::EntryNotFound:
                suite(std::nullopt, std::nullopt);
                break;
            default:
                suite(echecDe(fini), std::nullopt);
            }
        });
    job->start();
}

void ecrireEntree(const QString& cle, const QString& valeur, Suite suite) {
    auto* job = nouveauJob<QKeychain::WritePasswordJob>(cle);
    job->setTextData(valeur);
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [suite = std::move(suite)](QKeychain::Job* fini) {
                         if (fini->error() == QKeychain::NoError)
                             suite(std::nullopt);
                         else
                             suite(echecDe(fini));
                     });
    job->start();
}

void supprimerEntree(const QString& cle, Suite suite) {
    auto* job = nouveauJob<QKeychain::DeletePasswordJob>(cle);
    QObject::connect(
        job, &QKeychain::Job::finished, job, [suite = std::move(suite)](QKeychain::Job* fini) {
            if (fini->error() == QKeychain::NoError || fini->error() == QKeychain::EntryNotFound)
                suite(std::nullopt);
            else
                suite(echecDe(fini));
        });
    job->start();
}

// Runs etape(i, suivante) for i from `debut` to n - 1, one after the other; the first
// failure, or the end, goes to `fin`.
void enSerie(int debut, int n, std::function<void(int, Suite)> etape, Suite fin) {
    if (debut >= n) {
        fin(std::nullopt);
        return;
    }
    auto suivante = [debut, n, etape, fin](std::optional<Echec> echec) {
        if (echec)
            fin(std::move(echec));
        else
            enSerie(debut + 1, n, etape, fin);
    };
    etape(debut, std::move(suivante));
}

// ---- Values in parts ----
//
// Some keyrings cap an entry (Windows' Credential Store at 2,560 bytes), so a value above
// tailleMaxEntree bytes of UTF-8 is kept in numbered parts, and the entry itself holds a
// header: the marker, a generation, the number of parts and the SHA-256 of the value:
//   "\x1Fsorvane/parties/1;<generation>;<n>;<sha-256 hex>"
// Part i (from 0) is the entry "<cle>#<generation>.<i>". A new value gets a new
// generation, written part by part before the header, so the entry always names a
// complete set; the parts of the previous generation are deleted afterwards. A value
// whose parts are missing or do not match the header reads as absent, never truncated.
// The same on every platform.

constexpr qsizetype tailleMaxEntree = 2000;
constexpr qsizetype tailleMaxValeur = 1024 * 1024;
const QString marqueur = QStringLiteral("\x1Fsorvane/parties/1;");

struct EnTete {
    QString generation;
    int parties = 0;
    QByteArray empreinte; // SHA-256, hexadecimal
};

QString cleDePartie(const QString& cle, const EnTete& enTete, int i) {
    return cle + u'#' + enTete.generation + u'.' + QString::number(i);
}

QString texteEnTete(const EnTete& enTete) {
    return marqueur + enTete.generation + u';' + QString::number(enTete.parties) + u';' +
           QString::fromLatin1(enTete.empreinte);
}

QByteArray empreinte(const QByteArray& octets) {
    return QCryptographicHash::hash(octets, QCryptographicHash::Sha256).toHex();
}

// The header an entry holds, or none for a plain value. A value that starts with the
// marker but does not parse counts as a header of nothing (`parties` 0).
std::optional<EnTete> lireEnTete(const QString& valeur) {
    if (!valeur.startsWith(marqueur))
        return std::nullopt;
    const QStringList champs = valeur.mid(marqueur.size()).split(u';');
    EnTete enTete;
    if (champs.size() != 3)
        return enTete;
    static const QRegularExpression generation(QStringLiteral("^[0-9a-f]{16}$"));
    static const QRegularExpression hexa(QStringLiteral("^[0-9a-f]{64}$"));
    bool nombre = false;
    const int parties = champs[1].toInt(&nombre);
    if (!generation.match(champs[0]).hasMatch() || !nombre || parties < 1 ||
        parties > tailleMaxValeur / (tailleMaxEntree / 4) || !hexa.match(champs[2]).hasMatch())
        return enTete;
    enTete.generation = champs[0];
    enTete.parties = parties;
    enTete.empreinte = champs[2].toLatin1();
    return enTete;
}

// The UTF-8 bytes cut into pieces of at most tailleMaxEntree bytes, never inside a
// character, so that each piece is a text of its own.
QList<QString> decouper(const QByteArray& octets) {
    QList<QString> parties;
    qsizetype debut = 0;
    while (debut < octets.size()) {
        qsizetype fin = std::min(debut + tailleMaxEntree, octets.size());
        while (fin < octets.size() && (static_cast<unsigned char>(octets[fin]) & 0xC0) == 0x80)
            --fin;
        parties.append(QString::fromUtf8(octets.mid(debut, fin - debut)));
        debut = fin;
    }
    return parties;
}

// Deletes the parts a header names, without waiting and ignoring failures: stale parts
// are never read again.
void supprimerParties(const QString& cle, const std::optional<EnTete>& enTete, int nombre = -1) {
    if (!enTete || enTete->generation.isEmpty())
        return;
    const int n = nombre >= 0 ? nombre : enTete->parties;
    for (int i = 0; i < n; ++i) {
        supprimerEntree(cleDePartie(cle, *enTete, i), [](std::optional<Echec> echec) {
            if (echec)
                qCWarning(lcStockageSecurise)
                    << "Partie périmée non supprimée (erreur QKeychain" << echec->code << ")";
        });
    }
}

void lireValeur(const QString& cle, SuiteLecture suite) {
    lireEntree(cle, [cle, suite](std::optional<Echec> echec, std::optional<QString> valeur) {
        if (echec || !valeur) {
            suite(std::move(echec), std::move(valeur));
            return;
        }
        const std::optional<EnTete> enTete = lireEnTete(*valeur);
        if (!enTete) {
            suite(std::nullopt, std::move(valeur));
            return;
        }
        if (enTete->parties == 0) {
            qCWarning(lcStockageSecurise) << "En-tête de valeur en parties illisible";
            suite(std::nullopt, std::nullopt);
            return;
        }
        auto octets = std::make_shared<QByteArray>();
        auto manquante = std::make_shared<bool>(false);
        auto lirePartie = [cle, enTete = *enTete, octets, manquante](int i, Suite suivante) {
            if (*manquante) {
                suivante(std::nullopt);
                return;
            }
            lireEntree(cleDePartie(cle, enTete, i),
                       [octets, manquante, suivante](std::optional<Echec> echec,
                                                     std::optional<QString> partie) {
                           if (!echec && !partie)
                               *manquante = true;
                           else if (partie)
                               octets->append(partie->toUtf8());
                           suivante(std::move(echec));
                       });
        };
        auto fin = [enTete = *enTete, octets, manquante, suite](std::optional<Echec> echec) {
            if (echec) {
                suite(std::move(echec), std::nullopt);
            } else if (*manquante || empreinte(*octets) != enTete.empreinte) {
                qCWarning(lcStockageSecurise) << "Valeur en parties incomplète : lue comme absente";
                suite(std::nullopt, std::nullopt);
            } else {
                suite(std::nullopt, QString::fromUtf8(*octets));
            }
        };
        enSerie(0, enTete->parties, lirePartie, fin);
    });
}

void ecrireValeur(const QString& cle, const QString& valeur, Suite suite) {
    lireEntree(
        cle, [cle, valeur, suite](std::optional<Echec> echec, std::optional<QString> ancienne) {
            if (echec) {
                suite(std::move(echec));
                return;
            }
            const std::optional<EnTete> ancienEnTete =
                ancienne ? lireEnTete(*ancienne) : std::optional<EnTete>();
            const QByteArray octets = valeur.toUtf8();
            if (octets.size() <= tailleMaxEntree && !valeur.startsWith(marqueur)) {
                ecrireEntree(cle, valeur, [cle, ancienEnTete, suite](std::optional<Echec> echec) {
                    if (!echec)
                        supprimerParties(cle, ancienEnTete);
                    suite(std::move(echec));
                });
                return;
            }
            const QList<QString> parties = decouper(octets);
            EnTete enTete;
            enTete.generation = QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(),
                                                         16, 16, QLatin1Char('0'));
            enTete.parties = static_cast<int>(parties.size());
            enTete.empreinte = empreinte(octets);
            auto ecrites = std::make_shared<int>(0);
            auto ecrirePartie = [cle, enTete, parties, ecrites](int i, Suite suivante) {
                ecrireEntree(cleDePartie(cle, enTete, i), parties[i],
                             [ecrites, suivante](std::optional<Echec> echec) {
                                 if (!echec)
                                     ++*ecrites;
                                 suivante(std::move(echec));
                             });
            };
            auto fin = [cle, enTete, ancienEnTete, ecrites, suite](std::optional<Echec> echec) {
                if (echec) {
                    supprimerParties(cle, enTete, *ecrites);
                    suite(std::move(echec));
                    return;
                }
                ecrireEntree(cle, texteEnTete(enTete),
                             [cle, enTete, ancienEnTete, suite](std::optional<Echec> echec) {
                                 if (echec)
                                     supprimerParties(cle, enTete);
                                 else
                                     supprimerParties(cle, ancienEnTete);
                                 suite(std::move(echec));
                             });
            };
            enSerie(0, enTete.parties, ecrirePartie, fin);
        });
}

void supprimerValeur(const QString& cle, Suite suite) {
    lireEntree(cle, [cle, suite](std::optional<Echec> echec, std::optional<QString> ancienne) {
        if (echec) {
            suite(std::move(echec));
            return;
        }
        const std::optional<EnTete> ancienEnTete =
            ancienne ? lireEnTete(*ancienne) : std::optional<EnTete>();
        supprimerEntree(cle, [cle, ancienEnTete, suite](std::optional<Echec> echec) {
            if (!echec)
                supprimerParties(cle, ancienEnTete);
            suite(std::move(echec));
        });
    });
}

// ---- Methods ----

// "lire" and "contient": an absent entry is an answer (null or false), not a failure.
void lire(const QString& cle, bool presenceSeulement, MoteurReponseRef reponse) {
    lireValeur(cle, [reponse, presenceSeulement](std::optional<Echec> echec,
                                                 std::optional<QString> valeur) {
        if (echec)
            repondreEchec(reponse, presenceSeulement ? "contient" : "lire", *echec);
        else if (presenceSeulement)
            repondreJson(reponse, valeur.has_value());
        else if (valeur)
            repondreJson(reponse, valeur->toStdString());
        else
            repondreJson(reponse, nullptr);
    });
}

void ecrire(const QString& cle, const QString& valeur, MoteurReponseRef reponse) {
    ecrireValeur(cle, valeur, [reponse](std::optional<Echec> echec) {
        if (echec)
            repondreEchec(reponse, "ecrire", *echec);
        else
            repondreJson(reponse, nullptr);
    });
}

// Deleting what is not there leaves the store as asked: a success.
void supprimer(const QString& cle, MoteurReponseRef reponse) {
    supprimerValeur(cle, [reponse](std::optional<Echec> echec) {
        if (echec)
            repondreEchec(reponse, "supprimer", *echec);
        else
            repondreJson(reponse, nullptr);
    });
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
        if (valeur->toUtf8().size() > tailleMaxValeur) {
            MoteurReponseErreur(reponse, MOTEUR_ERREUR_ARGUMENTS,
                                "« valeur » dépasse 1 Mio en UTF-8");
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
