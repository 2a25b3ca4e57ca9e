#pragma once

#include "donnees/commun/telechargement.h"
#include "donnees/medicaments/categories.h"
#include "donnees/medicaments/medicament.h"
#include "noyau/memo.h"
#include "noyau/observable.h"
#include "noyau/vol_unique.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

class FavorisBloc;
class MedicamentsBloc;
class PharmaGardesBloc;
class PharmaciesBloc;

// Where the leaflets stand: being downloaded with none stored yet, readable, or missing
// after a failed download.
enum class NoticesEtat { chargement, pret, indisponible };

// The one owner of the reference data (medicine base, leaflets, pharmacies, rota),
// registered in the service locator at start-up and found there by type.
//
// First run: installs the medicine base from the copy built into the module (else from
// the service) and records the versions. Later runs: compares the service's versions with
// the stored ones and raises the update offer, which the data-update overlay shows.
// Leaflets follow their own version in the background. Screens get the medicine list and
// the category summary (memoised until the next saved base) and the stores from here.
//
// Downloads keep to telechargement::Limites: a download too slow fails as a network failure
// does, a whole update has a ceiling, and stored data stay on every failure. A download
// cancelled because the application is closing ends its whole sequence: no further step
// starts and no further request goes out.
//
// Everything runs on the UI thread; documents are decoded on pool threads and stored on
// the database thread. Failures go to the log and become state, never exceptions.
class MedController final : public QObject {
    Q_OBJECT
public:
    struct Reglages {
        // The download limits: minimum rate of a download, ceiling of a whole update.
        telechargement::Limites limites;
        // How long after the first frame the stores and the other loads start.
        std::chrono::milliseconds delaiPrechargement{std::chrono::seconds(2)};
        // The first-install copy of the medicine base.
        QString cheminAsset = QStringLiteral(":/data/medBase.json");
    };

    // Answers of the install steps.
    static inline const QString installe = QStringLiteral("installé");
    static inline const QString erreur = QStringLiteral("error");

    explicit MedController(QObject* parent = nullptr);
    MedController(Reglages reglages, QObject* parent = nullptr);
    ~MedController() override;

    // Start hook, run once by the service locator: the stores and the other loads start
    // two seconds after the first frame.
    void auDemarrage();

    // First run: installs the base, records the versions, answers true. Later runs:
    // starts the version check (medUpdater) and answers false. Single-flight, and so is the
    // version check: a call made while one runs (a language change during an install or a
    // check) joins it.
    QCoro::Task<bool> checkIfFirstInstall();

    // Every medicine, sorted by name; one query shared by every caller until the next
    // saved base.
    QCoro::Task<QList<Medicament>> listeMedicaments();
    // Main category -> CategoryInfo of listeMedicaments(), memoised the same way.
    QCoro::Task<categories::ResumeCategories> resumeClasses();

    // Downloads the medicine base again ("installé" or "error"); changes no version.
    QCoro::Task<QString> reinitializeMedDb();

    // The update the version check found: offered, running, failed.
    const Observable<bool>& newDataUpdateAvailable() const { return _newDataUpdateAvailable; }
    const Observable<bool>& dataUpdating() const { return _dataUpdating; }
    const Observable<bool>& dataUpdateFailed() const { return _dataUpdateFailed; }

    // Updates every outdated data set within the update's ceiling; never fails (a failure
    // raises dataUpdateFailed). When the application closes during it, it ends there, the
    // flags left as they are.
    QCoro::Task<void> updateAllOutdatedNow();
    void postponeDataUpdate() { _newDataUpdateAvailable.definir(false); }
    void dismissUpdateError() { _dataUpdateFailed.definir(false); }

    const Observable<NoticesEtat>& noticesEtat() const { return _noticesEtat; }
    NoticesEtat noticesEtatActuel() const { return _noticesEtat.valeur(); }

    // The stores, each made on first use (and then starting its own loading).
    PharmaciesBloc& startPharmaBloc();
    PharmaGardesBloc& startGardesBloc();
    FavorisBloc& theFavorisBloc();

    // Version stamp of the authorisation data of the installed base ("" when unknown): read
    // from the preferences at each check, replaced by each saved base that carries one.
    QString dpmlStand() const { return _dpmlStand.valeur(); }
    const Observable<QString>& dpmlStandSuivi() const { return _dpmlStand; }
    // Goes up by one each time a medicine base has been saved.
    const Observable<int>& revisionBase() const { return _revisionBase; }

    // How many times checkIfFirstInstall was asked for, joined calls included.
    int demandesVerification() const { return _demandesVerification; }
    // Whether a leaflet download runs now.
    bool noticesEnCours() const { return _noticesEnCours; }
    // Completes once the current install, version check, update and leaflet load have
    // ended (at once when none runs).
    QCoro::Task<void> attendreTravaux();

    // Preference entries.
    static inline const QString cleFirstInstall = QStringLiteral("com.brenlot.firstInstall");
    static inline const QString cleDpmlStand = QStringLiteral("com.brenlot.dpmlStand");
    static inline const QString cleMedBaseVersion = QStringLiteral("com.brenlot.medBaseVersion");
    static inline const QString cleMedDbVersion = QStringLiteral("com.brenlot.medDbVersion");
    static inline const QString clePharmaDbVersion = QStringLiteral("com.brenlot.pharmaDbVersion");
    static inline const QString cleGardeDbVersion = QStringLiteral("com.brenlot.gardeDbVersion");
    static inline const QString cleMedNoticesVersion =
        QStringLiteral("com.brenlot.medNoticesVersion");

    // "lesVersions" of the all-versions answer, split on "#", each part trimmed.
    static QStringList partiesVersions(const nlohmann::ordered_json& reponse);

private:
    QCoro::Task<bool> _verifier();
    QCoro::Task<QString> _installFromAsset();
    // Downloads and saves the medicine base, as a step of `sequence`.
    QCoro::Task<QString> medDownloader(telechargement::Sequence sequence);
    // Stores the medicine base from the document's bytes; `version`, when given, receives
    // the document's "version" (left as it is when the document has none).
    QCoro::Task<QString> _saveMedBase(QByteArray octets, QString* version = nullptr);
    QCoro::Task<void> _initVersionsAfterFirstInstall(telechargement::Sequence sequence);
    // The version check of a later run; single-flight.
    QCoro::Task<void> medUpdater();
    QCoro::Task<void> _comparerVersions();
    QCoro::Task<void> _loadNoticesInBackground(std::optional<QString> version);
    QCoro::Task<void> _prechargerApresDemarrage();
    QCoro::Task<void> _mettreAJour();

    // POST of the all-versions document; its parts, or none on any failure (logged).
    QCoro::Task<std::optional<QStringList>> _versionsServeur(telechargement::Sequence sequence);
    // A GET of a reference document: its bytes, or (_telecharger) the document decoded on a
    // pool thread; throws on any failure.
    QCoro::Task<QByteArray> _telechargerOctets(QUrl url, QString quoi,
                                               telechargement::Sequence sequence);
    QCoro::Task<nlohmann::ordered_json> _telecharger(QUrl url, QString quoi,
                                                     telechargement::Sequence sequence);
    // Resumes every attendreTravaux() waiting.
    void signalerFinTravaux();
    // Counts one piece of background work from its construction to its destruction.
    class Travail final {
    public:
        explicit Travail(MedController* controleur);
        ~Travail();
        Travail(const Travail&) = delete;
        Travail& operator=(const Travail&) = delete;

    private:
        QPointer<MedController> _controleur;
    };

    Reglages _reglages;
    socle::VolUnique<bool> _verification;
    socle::VolUnique<void> _comparaison;
    std::unique_ptr<MedicamentsBloc> _medicamentsBloc;
    socle::Memo<QList<Medicament>> _liste;
    socle::Memo<categories::ResumeCategories> _resume;

    Observable<bool> _newDataUpdateAvailable{false};
    Observable<bool> _dataUpdating{false};
    Observable<bool> _dataUpdateFailed{false};
    Observable<NoticesEtat> _noticesEtat{NoticesEtat::chargement};
    Observable<int> _revisionBase{0};

    QPointer<PharmaciesBloc> _pharmaBloc;
    QPointer<PharmaGardesBloc> _gardesBloc;
    QPointer<FavorisBloc> _favorisBloc;

    // Outdated flags and the service's versions, for this run only.
    bool _medBaseOutdated = false;
    bool _pharmaDbOutdated = false;
    bool _gardeDbOutdated = false;
    QStringList _versionsServeurCourantes;

    bool _noticesEnCours = false;
    int _travauxEnCours = 0;
    // One signal per waiting attendreTravaux(), each emitted once.
    std::vector<std::shared_ptr<SignalVolUnique>> _attentesTravaux;
    int _demandesVerification = 0;
    Observable<QString> _dpmlStand;
};
