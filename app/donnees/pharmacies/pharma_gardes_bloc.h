#pragma once

#include "donnees/commun/telechargement.h"
#include "noyau/observable.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

class PharmaGardesDBHelper;

// Today's on-duty names as published. Each publication is a new list object, never
// changed afterwards.
using NomsDeGarde = std::shared_ptr<const QStringList>;

// The one store of the on-duty rota for the run (owned by the reference-data controller).
// Keeps the downloaded rota in garde_table, works out which rota day applies now (the day
// changes at 09:00 local time) and publishes the names of the pharmacies on duty that day.
// The constructor returns at once and the first load runs afterwards. Lives on the UI
// thread.
class PharmaGardesBloc final : public QObject {
    Q_OBJECT
public:
    // Preference entries: the moment of the last successful download (ISO-8601 local
    // date and time, no zone) and the last successful self-healing download
    // (milliseconds since 1970-01-01 UTC).
    static QString cleGardesChargeesLe();
    static QString cleSelfHealLastSuccess();
    // A stored rota without today's day is downloaded again at most once in this interval.
    static constexpr std::chrono::milliseconds intervalleSelfHeal{std::chrono::hours(72)};

    // `limites`: the download limits (shorter ones in tests).
    explicit PharmaGardesBloc(QObject* parent = nullptr, telechargement::Limites limites = {});

    // Today's on-duty names, as stored (not trimmed), without any blank name: a day
    // without rota gives the empty list. nullptr until the first load has ended (also
    // after a failed first download: then the empty list). Worked out at start and after
    // each successful download; no timer re-reads it across 09:00.
    const Observable<NomsDeGarde>& gardes() const { return _gardes; }

    // True when the first load failed before anything was published (the stored rota
    // could not be opened or read): the screens then show the failure instead of waiting,
    // and reessayer() runs the first load again.
    const Observable<bool>& lectureEchouee() const { return _lectureEchouee; }
    // Runs the first load again after it failed; does nothing otherwise.
    void reessayer();

    // The local moment of the last successful rota download (of this run, or stored by an
    // earlier one); none before the first.
    const Observable<std::optional<QDateTime>>& gardesChargeesLe() const {
        return _gardesChargeesLe;
    }

    // Downloads the rota and stores it; on success reads today's names again and
    // publishes them. True when the rota was downloaded, stored and read back; false
    // otherwise: no network, time-out, a status other than 200, anything but a non-empty
    // array of rota objects, a failure of the database (the stored rota then staying as it
    // was), or today's names that cannot be read back from the new rota. The
    // download belongs to `sequence` (its ceiling; once it is interrupted, nothing is asked
    // for and nothing more is read). Never throws.
    QCoro::Task<bool> reloadAndRefresh(telechargement::Sequence sequence = {});

    // The rota day that applies now (socle::Horloge), as DD.MM.YYYY.
    static QString getTheCurrrentDate();
    // The rota day of a moment: its local calendar date, or the calendar day before it
    // when the local time is before 09:00.
    static QString jourDeGarde(const QDateTime& moment);
    // The names of a stored pharmacies text: split at every "#", blank names dropped, the
    // others kept as they are.
    static QStringList nomsDe(const QString& pharmacies);

private:
    QCoro::Task<void> _charger();
    void lirePreferences();
    // Downloads and stores the rota; publishes nothing.
    QCoro::Task<bool> _getGardesOnlineAndSaveInDB(telechargement::Sequence sequence);
    // Reads today's names from the table and publishes them (errors go on).
    QCoro::Task<void> _publierNomsDuJour();
    QCoro::Task<void> _selfHealIfTodayMissing(telechargement::Sequence sequence);

    PharmaGardesDBHelper& _db;
    telechargement::Limites _limites;
    Observable<NomsDeGarde> _gardes;
    Observable<std::optional<QDateTime>> _gardesChargeesLe;
    Observable<bool> _lectureEchouee;
};
