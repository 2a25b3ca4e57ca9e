#include "donnees/commun/base_chiffree.h"

#include "donnees/commun/journal.h"
#include "noyau/client_canal.h"
#include "noyau/mise_de_cote.h"

#include <QDir>
#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>
#include <sodium.h>
#include <sqlcipher/sqlite3.h>
#include <stockage_securise/stockage_securise_plugin.h>

namespace base_chiffree {

namespace {

// The key is read on the UI thread and used on the database worker.
QMutex s_verrou;
std::string s_cle;
QString s_dossier;
std::function<void(sqlite3*)> s_observateur;

std::string cleActuelle() {
    QMutexLocker verrou(&s_verrou);
    return s_cle;
}

QString nouvelleCle() {
    if (sodium_init() < 0)
        throw std::runtime_error("source d'aléa indisponible");
    QString cle;
    cle.reserve(64);
    for (int i = 0; i < 32; ++i) {
        unsigned char octet = 0;
        randombytes_buf(&octet, 1);
        cle += QStringLiteral("%1").arg(octet, 2, 16, QLatin1Char('0'));
    }
    return cle;
}

// One opening, keyed, with the create or upgrade step.
std::unique_ptr<socle::BaseDonnees>
ouvrirUneFois(const QString& chemin, const std::string& cle, const EtapeCreation& creation,
              int version, const EtapeMiseANiveau& onUpgrade,
              const std::function<void(sqlite3*)>& observateur) {
    auto base = socle::BaseDonnees::ouvrir(chemin);
    if (observateur)
        observateur(base->poignee());
    base->executer("PRAGMA key = '" + cle + "'");
    // The first read of the file is where a wrong key shows (SQLITE_NOTADB).
    const int stockee = base->versionUtilisateur();
    if (stockee == 0) {
        base->transaction([&] {
            if (creation)
                creation(*base, version);
            base->definirVersionUtilisateur(version);
        });
    } else if (stockee < version) {
        base->transaction([&] {
            if (onUpgrade)
                onUpgrade(*base, stockee, version);
            base->definirVersionUtilisateur(version);
        });
    }
    return base;
}

// Keeps an unreadable file, and what SQLite keeps beside it, instead of deleting them.
void mettreDeCote(const QString& chemin) {
    const QString copie = socle::mettreDeCote(chemin, socle::compagnonsSqlite);
    if (copie.isEmpty())
        throw socle::ErreurBase(SQLITE_CANTOPEN, SQLITE_CANTOPEN,
                                "impossible de mettre de côté la base illisible");
    qCWarning(lcModule) << "Base illisible avec la clé, gardée sous" << copie;
}

} // namespace

bool cleValide(const QString& cle) {
    static const QRegularExpression forme(QStringLiteral("^[0-9a-f]{64}$"));
    return forme.match(cle).hasMatch();
}

// g++ 12 miscompiles string literals and braced temporaries inside coroutines: the
// coroutine bodies below only await named values built by plain functions.
namespace {

QString canalStockage() {
    return QStringLiteral(STOCKAGE_SECURISE_CANAL);
}

nlohmann::ordered_json argumentsLecture() {
    return {{"cle", QString::fromUtf16(entreeCle).toStdString()}};
}

nlohmann::ordered_json argumentsEcriture(const QString& cle) {
    return {{"cle", QString::fromUtf16(entreeCle).toStdString()}, {"valeur", cle.toStdString()}};
}

void retenirCle(const QString& cle, bool nouvelle) {
    if (nouvelle)
        qCInfo(lcModule) << "Nouvelle clé des bases locales enregistrée";
    QMutexLocker verrou(&s_verrou);
    s_cle = cle.toStdString();
}

} // namespace

QCoro::Task<void> activerChiffrementBases() {
    const QString canal = canalStockage();
    const QString lire = QString::fromLatin1("lire");
    const nlohmann::ordered_json demande = argumentsLecture();
    const nlohmann::ordered_json lecture =
        co_await socle::ClientCanal::appeler(canal, lire, demande);
    QString cle =
        lecture.is_string() ? QString::fromStdString(lecture.get<std::string>()) : QString();
    const bool nouvelle = !cleValide(cle);
    if (nouvelle) {
        cle = nouvelleCle();
        const QString ecrire = QString::fromLatin1("ecrire");
        const nlohmann::ordered_json ecriture = argumentsEcriture(cle);
        co_await socle::ClientCanal::appeler(canal, ecrire, ecriture);
    }
    retenirCle(cle, nouvelle);
}

QCoro::Task<std::shared_ptr<socle::BaseDonnees>>
ouvrirBase(QString chemin, EtapeCreation creation, int version, EtapeMiseANiveau onUpgrade) {
    const std::string cle = cleActuelle();
    if (cle.empty())
        throw socle::ErreurBase(SQLITE_AUTH, SQLITE_AUTH,
                                "clé des bases inconnue : aucune base ne s'ouvre sans clé");
    auto observateur = s_observateur;
    auto ouverture = [=]() -> std::shared_ptr<socle::BaseDonnees> {
        try {
            return ouvrirUneFois(chemin, cle, creation, version, onUpgrade, observateur);
        } catch (const socle::ErreurBase& erreur) {
            if (erreur.code() != SQLITE_NOTADB)
                throw;
        }
        mettreDeCote(chemin);
        return ouvrirUneFois(chemin, cle, creation, version, onUpgrade, observateur);
    };
    std::shared_ptr<socle::BaseDonnees> base =
        co_await socle::TravailleurBase::instance().executer(std::move(ouverture));
    co_return base;
}

QString dossierBases() {
    QMutexLocker verrou(&s_verrou);
    return s_dossier;
}

void definirDossierBases(const QString& dossier) {
    QMutexLocker verrou(&s_verrou);
    s_dossier = dossier;
}

QString cheminBase(const QString& nomFichier) {
    return QDir(dossierBases()).filePath(nomFichier);
}

bool cleConnue() {
    return !cleActuelle().empty();
}

void oublierCle() {
    QMutexLocker verrou(&s_verrou);
    sodium_memzero(s_cle.data(), s_cle.size());
    s_cle.clear();
}

void definirObservateurConnexion(std::function<void(sqlite3*)> observateur) {
    s_observateur = std::move(observateur);
}

} // namespace base_chiffree
