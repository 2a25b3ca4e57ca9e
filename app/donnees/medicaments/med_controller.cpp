#include "donnees/medicaments/med_controller.h"

#include "donnees/actualites/actualites.h"
#include "donnees/commun/constantes.h"
#include "donnees/commun/json_utils.h"
#include "donnees/commun/texte_json.h"
#include "donnees/medicaments/favoris/favoris_bloc.h"
#include "donnees/medicaments/medicaments_bloc.h"
#include "donnees/medicaments/medicaments_db_helper.h"
#include "donnees/medicaments/notices_db_helper.h"
#include "donnees/ordonnances/ord_reglages.h"
#include "donnees/pharmacies/pharma_gardes_bloc.h"
#include "donnees/pharmacies/pharmacies_bloc.h"
#include "noyau/client_http.h"
#include "noyau/preferences.h"
#include "noyau/premiere_image.h"
#include "noyau/sans_attendre.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>
#include <stdexcept>
#include <utility>

Q_LOGGING_CATEGORY(lcControleur, "sorvane.controllers")

using Json = nlohmann::ordered_json;

namespace {

// A document decoded on a pool thread: the document, or why it could not be decoded.
struct Decodage {
    Json document;
    QString erreur;
};

Decodage decoder(const QByteArray& octets) {
    Decodage resultat;
    try {
        resultat.document = json_utils::decodeJsonBytes(octets);
    } catch (const std::exception& e) {
        resultat.erreur = QString::fromUtf8(e.what());
    }
    return resultat;
}

QCoro::Task<Json> decoderEnArrierePlan(QByteArray octets) {
    QFuture<Decodage> calcul =
        QtConcurrent::run([octets = std::move(octets)] { return decoder(octets); });
    Decodage resultat = co_await calcul;
    if (!resultat.erreur.isEmpty())
        throw std::runtime_error(resultat.erreur.toStdString());
    co_return std::move(resultat.document);
}

// The text form of a member of the document, or `parDefaut` when it is missing or null.
QString texteMembre(const Json& document, std::string_view cle, const QString& parDefaut) {
    const Json* valeur = texte_json::membre(document, cle);
    if (valeur == nullptr || valeur->is_null())
        return parDefaut;
    return texte_json::texte(valeur);
}

// A stored version: its text, an integer's digits, or "0" when there is none.
QString versionStockee(const QString& cle) {
    const Preferences& preferences = Preferences::instance();
    if (const auto texte = preferences.lireTexte(cle))
        return *texte;
    if (const auto entier = preferences.lireEntier(cle))
        return QString::number(*entier);
    return QStringLiteral("0");
}

// Texts used inside coroutines, built outside them (g++ 12 mishandles literals there).
QString zero() {
    return QStringLiteral("0");
}

QString nomBase() {
    return QStringLiteral("medBase");
}

QString nomNotices() {
    return QStringLiteral("notices");
}

void ecrireTexte(const QString& cle, const QString& valeur) {
    if (!Preferences::instance().ecrireTexte(cle, valeur))
        qCWarning(lcControleur) << "Préférence non enregistrée :" << cle;
}

void journaliser(const char* etape, std::exception_ptr erreur) {
    try {
        std::rethrow_exception(erreur);
    } catch (const std::exception& e) {
        qCWarning(lcControleur).nospace() << etape << " : " << e.what();
    } catch (...) {
        qCWarning(lcControleur).nospace() << etape << " : erreur inconnue";
    }
}

} // namespace

MedController::MedController(QObject* parent) : MedController(Reglages{}, parent) {}

MedController::MedController(Reglages reglages, QObject* parent)
    : QObject(parent), _reglages(std::move(reglages)),
      _medicamentsBloc(std::make_unique<MedicamentsBloc>()) {}

MedController::~MedController() {
    signalerFinTravaux();
}

void MedController::auDemarrage() {
    socle::sansAttendre(_prechargerApresDemarrage(), "Préchargement des données");
}

QStringList MedController::partiesVersions(const Json& reponse) {
    const QString texte = texteMembre(reponse, "lesVersions", QString());
    QStringList parties = texte.split(QLatin1Char('#'));
    for (QString& partie : parties)
        partie = partie.trimmed();
    return parties;
}

// --- Start-up --------------------------------------------------------------------------

QCoro::Task<bool> MedController::checkIfFirstInstall() {
    ++_demandesVerification;
    return _verification.executer([this] { return _verifier(); });
}

QCoro::Task<bool> MedController::_verifier() {
    QPointer<MedController> garde(this);
    const Travail travail(this);
    const Preferences& preferences = Preferences::instance();
    const std::optional<std::int64_t> premier = preferences.lireEntier(cleFirstInstall);
    _dpmlStand.definir(preferences.lireTexte(cleDpmlStand).value_or(QString()));
    if (premier == 1) {
        socle::sansAttendre(medUpdater(), "Vérification des versions");
        co_return false;
    }
    const telechargement::Sequence sequence;
    QString reponse = co_await _installFromAsset();
    if (garde && reponse != installe)
        reponse = co_await medDownloader(sequence);
    // Gone, or the application is closing: nothing more.
    if (!garde || sequence.interrompue())
        co_return true;
    if (reponse == installe) {
        co_await _initVersionsAfterFirstInstall(sequence);
        if (sequence.interrompue())
            co_return true;
        if (!Preferences::instance().ecrireEntier(cleFirstInstall, 1))
            qCWarning(lcControleur) << "Préférence non enregistrée :" << cleFirstInstall;
    }
    if (garde)
        socle::sansAttendre(_loadNoticesInBackground(std::nullopt), "Chargement des notices");
    co_return true;
}

QCoro::Task<void> MedController::_prechargerApresDemarrage() {
    QPointer<MedController> garde(this);
    co_await PremiereImage::instance().attendre();
    if (!garde)
        co_return;
    co_await QCoro::sleepFor(_reglages.delaiPrechargement);
    if (!garde)
        co_return;
    startGardesBloc();
    startPharmaBloc();
    theFavorisBloc();
    socle::sansAttendre(OrdReglages::charger(), "Chargement des réglages d'ordonnance");
    socle::sansAttendre(Actualites::charger(), "Chargement des actualités");
}

// --- Medicine base -----------------------------------------------------------------------

QCoro::Task<QString> MedController::_installFromAsset() {
    QPointer<MedController> garde(this);
    try {
        QFile fichier(_reglages.cheminAsset);
        if (!fichier.open(QIODevice::ReadOnly))
            throw std::runtime_error("copie de la base introuvable : " +
                                     _reglages.cheminAsset.toStdString());
        QByteArray octets = fichier.readAll();
        fichier.close();
        QString version = zero();
        const QString reponse = co_await _saveMedBase(std::move(octets), &version);
        if (reponse == installe)
            ecrireTexte(cleMedBaseVersion, version);
        co_return reponse;
    } catch (...) {
        journaliser("Installation depuis la copie", std::current_exception());
    }
    co_return erreur;
}

QCoro::Task<QByteArray> MedController::_telechargerOctets(QUrl url, QString quoi,
                                                          telechargement::Sequence sequence) {
    const telechargement::Limites limites = _reglages.limites;
    const socle::ReponseHttp reponse = co_await telechargement::telecharger(
        telechargement::Methode::get, std::move(url), limites, std::move(sequence));
    if (reponse.statut != 200)
        throw std::runtime_error(quoi.toStdString() + ": HTTP " + std::to_string(reponse.statut));
    co_return reponse.corps;
}

QCoro::Task<Json> MedController::_telecharger(QUrl url, QString quoi,
                                              telechargement::Sequence sequence) {
    QByteArray octets =
        co_await _telechargerOctets(std::move(url), std::move(quoi), std::move(sequence));
    Json document = co_await decoderEnArrierePlan(std::move(octets));
    co_return document;
}

QCoro::Task<QString> MedController::medDownloader(telechargement::Sequence sequence) {
    QPointer<MedController> garde(this);
    try {
        const QString quoi = nomBase();
        const QUrl url = constantes::urlMedBaseAPI();
        QByteArray octets = co_await _telechargerOctets(url, quoi, sequence);
        if (!garde)
            co_return erreur;
        const QString reponse = co_await _saveMedBase(std::move(octets));
        co_return reponse;
    } catch (...) {
        journaliser("Téléchargement de la base", std::current_exception());
    }
    co_return erreur;
}

QCoro::Task<QString> MedController::reinitializeMedDb() {
    return medDownloader(telechargement::Sequence());
}

QCoro::Task<QString> MedController::_saveMedBase(QByteArray octets, QString* version) {
    QPointer<MedController> garde(this);
    // The bytes are decoded on the database thread, straight into the table.
    MedicamentsDBHelper::MedBaseEnregistree enregistree;
    try {
        enregistree =
            co_await MedicamentsDBHelper::instance().enregistrerOctetsMedBase(std::move(octets));
    } catch (...) {
        journaliser("Enregistrement de la base", std::current_exception());
        co_return erreur;
    }
    if (version != nullptr && enregistree.version)
        *version = *enregistree.version;
    const QString dpml = enregistree.dpmlStand.value_or(QString());
    if (!garde)
        co_return installe;
    _liste.oublier();
    _resume.oublier();
    // The stamp first, so that the views that read again on the new revision see it.
    if (!dpml.isEmpty()) {
        ecrireTexte(cleDpmlStand, dpml);
        _dpmlStand.definir(dpml);
    }
    _revisionBase.definir(_revisionBase.valeur() + 1);
    co_return installe;
}

QCoro::Task<QList<Medicament>> MedController::listeMedicaments() {
    return _liste.obtenir([this] { return _medicamentsBloc->getMedicamentsFromDB(); });
}

namespace {

QCoro::Task<categories::ResumeCategories> resumeDe(MedController& controleur,
                                                   MedicamentsBloc& bloc) {
    QPointer<MedController> garde(&controleur);
    QList<Medicament> liste = co_await controleur.listeMedicaments();
    // The store belongs to the controller.
    if (!garde)
        throw std::runtime_error("résumé des classes : contrôleur détruit");
    categories::ResumeCategories resume = co_await bloc.getCategorySummary(std::move(liste));
    co_return resume;
}

} // namespace

QCoro::Task<categories::ResumeCategories> MedController::resumeClasses() {
    return _resume.obtenir([this] { return resumeDe(*this, *_medicamentsBloc); });
}

// --- Versions ----------------------------------------------------------------------------

QCoro::Task<std::optional<QStringList>>
MedController::_versionsServeur(telechargement::Sequence sequence) {
    try {
        const QUrl url = constantes::urlAllVersionsAPI();
        const telechargement::Limites limites = _reglages.limites;
        const socle::ReponseHttp reponse = co_await telechargement::telecharger(
            telechargement::Methode::post, url, limites, std::move(sequence));
        if (reponse.statut != 200) {
            qCWarning(lcControleur) << "Versions : HTTP" << reponse.statut;
            co_return std::nullopt;
        }
        co_return partiesVersions(json_utils::decodeJsonResponse(reponse));
    } catch (...) {
        journaliser("Versions", std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<void> MedController::_initVersionsAfterFirstInstall(telechargement::Sequence sequence) {
    const std::optional<QStringList> parties = co_await _versionsServeur(std::move(sequence));
    if (!parties || parties->size() < 3)
        co_return;
    ecrireTexte(cleMedDbVersion, parties->at(0));
    ecrireTexte(clePharmaDbVersion, parties->at(1));
    ecrireTexte(cleGardeDbVersion, parties->at(2));
}

QCoro::Task<void> MedController::medUpdater() {
    return _comparaison.executer([this] { return _comparerVersions(); });
}

QCoro::Task<void> MedController::_comparerVersions() {
    QPointer<MedController> garde(this);
    const Travail travail(this);
    const telechargement::Sequence sequence;
    std::optional<QString> versionNotices;
    try {
        const int lignes = co_await MedicamentsDBHelper::instance().queryRowCount();
        if (garde && lignes == 0) {
            qCInfo(lcControleur) << "Base vide : nouvelle installation";
            const QString reponse = co_await _installFromAsset();
            if (reponse != installe && garde)
                co_await medDownloader(sequence);
        }
        if (!garde || sequence.interrompue())
            co_return;
        const std::optional<QStringList> parties = co_await _versionsServeur(sequence);
        if (!garde || sequence.interrompue())
            co_return;
        if (parties && parties->size() >= 3) {
            _versionsServeurCourantes = *parties;
            _medBaseOutdated =
                parties->size() >= 4 && parties->at(3) != versionStockee(cleMedBaseVersion);
            _pharmaDbOutdated = parties->at(1) != versionStockee(clePharmaDbVersion);
            _gardeDbOutdated = parties->at(2) != versionStockee(cleGardeDbVersion);
            if (parties->size() >= 5)
                versionNotices = parties->at(4);
            if (_medBaseOutdated || _pharmaDbOutdated || _gardeDbOutdated)
                _newDataUpdateAvailable.definir(true);
        }
    } catch (...) {
        journaliser("Vérification des versions", std::current_exception());
        versionNotices.reset();
    }
    if (!garde)
        co_return;
    socle::sansAttendre(_loadNoticesInBackground(versionNotices), "Chargement des notices");
}

// --- Update ------------------------------------------------------------------------------

QCoro::Task<void> MedController::updateAllOutdatedNow() {
    const Travail travail(this);
    _newDataUpdateAvailable.definir(false);
    _dataUpdating.definir(true);
    co_await _mettreAJour();
}

QCoro::Task<void> MedController::_mettreAJour() {
    QPointer<MedController> garde(this);
    const telechargement::Sequence sequence =
        telechargement::Sequence::avecPlafond(_reglages.limites.plafondMiseAJour);
    bool ok = true;
    try {
        if (_medBaseOutdated) {
            const QString reponse = co_await medDownloader(sequence);
            // Gone, or the application is closing: no further step, no state change.
            if (!garde || sequence.interrompue())
                co_return;
            if (reponse == installe) {
                ecrireTexte(cleMedBaseVersion, _versionsServeurCourantes.value(3));
                _medBaseOutdated = false;
            } else {
                ok = false;
            }
        }
        if (_pharmaDbOutdated) {
            // A failure to store the directory throws: the rota is not tried then.
            const bool stockees = co_await startPharmaBloc().updatePharmaciesNow(sequence);
            if (!garde || sequence.interrompue())
                co_return;
            if (stockees) {
                ecrireTexte(clePharmaDbVersion, _versionsServeurCourantes.value(1));
                _pharmaDbOutdated = false;
            } else {
                ok = false;
            }
        }
        if (_gardeDbOutdated) {
            const bool stockee = co_await startGardesBloc().reloadAndRefresh(sequence);
            if (!garde || sequence.interrompue())
                co_return;
            if (stockee) {
                ecrireTexte(cleGardeDbVersion, _versionsServeurCourantes.value(2));
                _gardeDbOutdated = false;
            } else {
                ok = false;
            }
        }
    } catch (...) {
        journaliser("Mise à jour des données", std::current_exception());
        ok = false;
    }
    if (!garde || sequence.interrompue())
        co_return;
    _dataUpdating.definir(false);
    if (!ok)
        _dataUpdateFailed.definir(true);
}

// --- Leaflets ----------------------------------------------------------------------------

QCoro::Task<void> MedController::_loadNoticesInBackground(std::optional<QString> version) {
    if (_noticesEnCours)
        co_return;
    _noticesEnCours = true;
    const Travail travail(this);
    QPointer<MedController> garde(this);
    const telechargement::Sequence sequence;
    const std::optional<QString> stockee = Preferences::instance().lireTexte(cleMedNoticesVersion);
    bool echec = false;
    try {
        const int nombre = co_await NoticesDBHelper::instance().count();
        if (!garde)
            co_return;
        if (nombre > 0 && (!version || version == stockee)) {
            _noticesEtat.definir(NoticesEtat::pret);
        } else {
            // Older leaflets stay readable while the new ones come.
            if (nombre > 0)
                _noticesEtat.definir(NoticesEtat::pret);
            else if (_noticesEtat.valeur() != NoticesEtat::pret)
                _noticesEtat.definir(NoticesEtat::chargement);
            const QString quoi = nomNotices();
            const QUrl url = constantes::urlMedNoticesAPI();
            Json document = co_await _telecharger(url, quoi, sequence);
            Json notices = Json::object();
            if (Json* trouvees = document.is_object() && document.contains("notices")
                                     ? &document["notices"]
                                     : nullptr;
                trouvees != nullptr && !trouvees->is_null())
                notices = std::move(*trouvees);
            if (!notices.is_object() || notices.empty())
                throw std::runtime_error("notices: vide");
            const QString versionDocument = texteMembre(document, "version", zero());
            co_await NoticesDBHelper::instance().replaceAll(std::move(notices));
            if (!garde)
                co_return;
            ecrireTexte(cleMedNoticesVersion, version.value_or(versionDocument));
            _noticesEtat.definir(NoticesEtat::pret);
        }
    } catch (...) {
        journaliser("Notices", std::current_exception());
        echec = true;
    }
    // After a cancellation because the application is closing, nothing more is read.
    if (echec && garde && !sequence.interrompue()) {
        try {
            const int nombre = co_await NoticesDBHelper::instance().count();
            if (garde)
                _noticesEtat.definir(nombre == 0 ? NoticesEtat::indisponible : NoticesEtat::pret);
        } catch (...) {
            journaliser("Notices (comptage)", std::current_exception());
        }
    }
    if (garde)
        _noticesEnCours = false;
}

// --- Stores ------------------------------------------------------------------------------

PharmaciesBloc& MedController::startPharmaBloc() {
    if (_pharmaBloc == nullptr)
        _pharmaBloc = new PharmaciesBloc(this, _reglages.limites);
    return *_pharmaBloc;
}

PharmaGardesBloc& MedController::startGardesBloc() {
    if (_gardesBloc == nullptr)
        _gardesBloc = new PharmaGardesBloc(this, _reglages.limites);
    return *_gardesBloc;
}

FavorisBloc& MedController::theFavorisBloc() {
    if (_favorisBloc == nullptr)
        _favorisBloc = new FavorisBloc(this);
    return *_favorisBloc;
}

// --- Waiting for background work (tests, shutdown) ---------------------------------------

MedController::Travail::Travail(MedController* controleur) : _controleur(controleur) {
    ++controleur->_travauxEnCours;
}

MedController::Travail::~Travail() {
    if (_controleur == nullptr)
        return;
    if (--_controleur->_travauxEnCours == 0)
        _controleur->signalerFinTravaux();
}

void MedController::signalerFinTravaux() {
    const std::vector<std::shared_ptr<SignalVolUnique>> attentes =
        std::exchange(_attentesTravaux, {});
    for (const std::shared_ptr<SignalVolUnique>& attente : attentes)
        Q_EMIT attente->termine();
}

QCoro::Task<void> MedController::attendreTravaux() {
    if (_travauxEnCours == 0)
        co_return;
    // A signal of its own, emitted once: with QCoro 0.8, a signal emitted several times in
    // a row may reach, through its queued connection, an awaiter that is already gone.
    const auto attente = std::make_shared<SignalVolUnique>();
    _attentesTravaux.push_back(attente);
    auto fin = qCoro(attente.get(), &SignalVolUnique::termine);
    co_await fin;
}
