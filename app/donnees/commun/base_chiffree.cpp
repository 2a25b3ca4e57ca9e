#include "donnees/commun/base_chiffree.h"

#include "donnees/commun/journal.h"
#include "noyau/client_canal.h"
#include "noyau/lignes_lisibles.h"
#include "noyau/mise_de_cote.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>
#include <algorithm>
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

// Reads every page of the file (PRAGMA quick_check): a file damaged further in (cut short,
// overwritten in the middle) fails here, with SQLITE_CORRUPT, rather than at some later
// read or write, where its owner could only fail again at each start.
void verifierPages(socle::BaseDonnees& base) {
    socle::Requete verification = base.preparer("PRAGMA quick_check");
    std::string premier;
    int lignes = 0;
    while (verification.etape()) {
        if (lignes++ == 0)
            premier = verification.texteUtf8(0);
    }
    if (lignes != 1 || premier != "ok") {
        // Its first finding is enough for the log (the check may list thousands).
        premier = premier.substr(
            0, std::min(premier.find('\n', premier.find('\n') + 1), std::size_t(200)));
        throw socle::ErreurBase(SQLITE_CORRUPT, SQLITE_CORRUPT, "quick_check : " + premier);
    }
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
    if (stockee != 0)
        verifierPages(*base);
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

// Keeps an unreadable or damaged file, and what SQLite keeps beside it, instead of deleting
// them; answers the copy's path.
QString mettreDeCote(const QString& chemin, bool endommagee) {
    const QString copie = socle::mettreDeCote(chemin, socle::compagnonsSqlite);
    if (copie.isEmpty())
        throw socle::ErreurBase(SQLITE_CANTOPEN, SQLITE_CANTOPEN,
                                "impossible de mettre de côté la base illisible");
    if (endommagee)
        qCWarning(lcModule) << "Base endommagée, gardée sous" << copie;
    else
        qCWarning(lcModule) << "Base illisible avec la clé, gardée sous" << copie;
    return copie;
}

// Carries what can still be read of the copy of a damaged file into the new one.
socle::LignesReprises reprendre(const QString& copie, const std::string& cle,
                                socle::BaseDonnees& neuve) {
    std::unique_ptr<socle::BaseDonnees> source;
    try {
        source = socle::BaseDonnees::ouvrir(copie);
        source->executer("PRAGMA key = '" + cle + "'");
        // A file cut short is refused whole unless its schema may be "written" (nothing is:
        // this connection only reads); then its first pages still read.
        source->executer("PRAGMA writable_schema = ON");
    } catch (const socle::ErreurBase& erreur) {
        qCWarning(lcModule) << "Copie endommagée illisible :" << erreur.what();
        return {.lignes = 0, .pertes = true};
    }
    const socle::LignesReprises reprises = socle::reprendreLignesLisibles(*source, neuve);
    qCWarning(lcModule).nospace() << "Lignes reprises de la base endommagée : " << reprises.lignes
                                  << (reprises.pertes ? " (d'autres étaient illisibles)" : "");
    return reprises;
}

// What an opening gives back to the UI thread.
struct Ouverture {
    std::shared_ptr<socle::BaseDonnees> base;
    // Whether a damaged file was set aside and its readable rows carried over.
    bool reprise = false;
};

Observable<QStringList>& reprises() {
    static Observable<QStringList> valeur;
    return valeur;
}

void annoncerReprise(const QString& chemin) {
    QStringList noms = reprises().valeur();
    noms.append(QFileInfo(chemin).fileName());
    reprises().definir(std::move(noms));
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

QCoro::Task<std::shared_ptr<socle::BaseDonnees>> ouvrirBase(QString chemin, EtapeCreation creation,
                                                            int version, EtapeMiseANiveau onUpgrade,
                                                            SiEndommagee siEndommagee) {
    const std::string cle = cleActuelle();
    if (cle.empty())
        throw socle::ErreurBase(SQLITE_AUTH, SQLITE_AUTH,
                                "clé des bases inconnue : aucune base ne s'ouvre sans clé");
    auto observateur = s_observateur;
    auto ouverture = [=]() -> Ouverture {
        bool endommagee = false;
        try {
            return {ouvrirUneFois(chemin, cle, creation, version, onUpgrade, observateur)};
        } catch (const socle::ErreurBase& erreur) {
            if (erreur.code() != SQLITE_NOTADB && erreur.code() != SQLITE_CORRUPT)
                throw;
            endommagee = erreur.code() == SQLITE_CORRUPT;
            if (endommagee)
                qCWarning(lcModule) << "Base endommagée :" << erreur.what();
        }
        const QString copie = mettreDeCote(chemin, endommagee);
        Ouverture resultat{ouvrirUneFois(chemin, cle, creation, version, onUpgrade, observateur)};
        if (endommagee && siEndommagee == SiEndommagee::reprendreLesLignes) {
            reprendre(copie, cle, *resultat.base);
            resultat.reprise = true;
        }
        return resultat;
    };
    Ouverture resultat = co_await socle::TravailleurBase::instance().executer(std::move(ouverture));
    if (resultat.reprise)
        annoncerReprise(chemin);
    co_return std::move(resultat.base);
}

const Observable<QStringList>& basesReprises() {
    return reprises();
}

void oublierBasesReprises() {
    reprises().definir({});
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
