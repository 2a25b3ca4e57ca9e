#include "donnees/pharmacies/pharma_gardes_bloc.h"

#include "donnees/commun/constantes.h"
#include "donnees/commun/json_utils.h"
#include "donnees/pharmacies/garde.h"
#include "donnees/pharmacies/journal_pharmacies.h"
#include "donnees/pharmacies/pharma_gardes_db_helper.h"
#include "noyau/horloge.h"
#include "noyau/preferences.h"
#include "noyau/sans_attendre.h"

#include <QPointer>
#include <QTimer>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

using journal_pharmacies::journaliserErreur;

namespace {

// The rows of a downloaded rota, in the document's order; throws for a status other than
// 200 and for anything but an array of rota objects. An empty array gives no row.
std::vector<nlohmann::ordered_json> lignesDuRota(const socle::ReponseHttp& reponse) {
    if (reponse.statut != 200)
        throw std::runtime_error("HTTP " + std::to_string(reponse.statut));
    const nlohmann::ordered_json document = json_utils::decodeJsonResponse(reponse);
    if (!document.is_array())
        throw std::invalid_argument(std::string("le calendrier des gardes n'est pas une liste (") +
                                    document.type_name() + ")");
    std::vector<nlohmann::ordered_json> lignes;
    lignes.reserve(document.size());
    for (const nlohmann::ordered_json& element : document)
        lignes.push_back(Garde::fromJson(element).toMap());
    return lignes;
}

NomsDeGarde nomsPublies(const QString& pharmacies) {
    return std::make_shared<const QStringList>(PharmaGardesBloc::nomsDe(pharmacies));
}

std::int64_t dernierSelfHeal() {
    return Preferences::instance()
        .lireEntier(PharmaGardesBloc::cleSelfHealLastSuccess())
        .value_or(0);
}

// Whether a self-healing download is allowed now. A stamp in the future (the clock was
// set back) does not hold the next download off.
bool selfHealPermis(std::int64_t dernier, std::int64_t maintenant) {
    if (dernier > maintenant)
        return true;
    return maintenant - dernier >= PharmaGardesBloc::intervalleSelfHeal.count();
}

void noterSelfHeal(std::int64_t moment) {
    Preferences::instance().ecrireEntier(PharmaGardesBloc::cleSelfHealLastSuccess(), moment);
}

void noterChargement(const QDateTime& moment) {
    // A failed write only costs the date shown at the next start.
    Preferences::instance().ecrireTexte(PharmaGardesBloc::cleGardesChargeesLe(),
                                        moment.toString(Qt::ISODateWithMs));
}

} // namespace

QString PharmaGardesBloc::cleGardesChargeesLe() {
    return QStringLiteral("com.brenlot.gardesChargeesLe");
}

QString PharmaGardesBloc::cleSelfHealLastSuccess() {
    return QStringLiteral("com.brenlot.gardeSelfHealLastSuccess");
}

PharmaGardesBloc::PharmaGardesBloc(QObject* parent, telechargement::Limites limites)
    : QObject(parent), _db(PharmaGardesDBHelper::instance()), _limites(limites),
      _gardes(nullptr, this), _gardesChargeesLe(std::nullopt, this), _lectureEchouee(false, this) {
    // The first load never runs inside the constructor.
    QTimer::singleShot(0, this,
                       [this] { socle::sansAttendre(_charger(), "Chargement des gardes"); });
}

QString PharmaGardesBloc::getTheCurrrentDate() {
    return jourDeGarde(socle::Horloge::maintenant());
}

QString PharmaGardesBloc::jourDeGarde(const QDateTime& moment) {
    const QDateTime local = moment.toLocalTime();
    // The rota day changes at 09:00; before that, the previous calendar day still holds
    // (a calendar day, not 24 hours: days around a clock change are 23 or 25 hours long).
    QDate jour = local.date();
    if (local.time().hour() < 9)
        jour = jour.addDays(-1);
    return jour.toString(QStringLiteral("dd.MM.yyyy"));
}

QStringList PharmaGardesBloc::nomsDe(const QString& pharmacies) {
    QStringList noms = pharmacies.split(u'#', Qt::KeepEmptyParts);
    // A blank name would match any pharmacy whose name is empty.
    noms.removeIf([](const QString& nom) { return nom.trimmed().isEmpty(); });
    return noms;
}

void PharmaGardesBloc::lirePreferences() {
    const std::optional<QString> texte = Preferences::instance().lireTexte(cleGardesChargeesLe());
    // A download of this run that ended first wins.
    if (!texte || _gardesChargeesLe.valeur())
        return;
    const QDateTime moment = QDateTime::fromString(*texte, Qt::ISODateWithMs);
    if (moment.isValid())
        _gardesChargeesLe.definir(moment.toLocalTime());
}

QCoro::Task<void> PharmaGardesBloc::_charger() {
    QPointer<PharmaGardesBloc> garde(this);
    PharmaGardesDBHelper& db = _db;
    const telechargement::Sequence sequence;
    try {
        lirePreferences();
        const int nombre = co_await db.queryRowCount();
        if (garde.isNull())
            co_return;
        if (nombre > 0) {
            co_await _publierNomsDuJour();
            if (garde.isNull())
                co_return;
            co_await _selfHealIfTodayMissing(sequence);
            co_return;
        }
        // Nothing stored yet: download, then publish what the table holds whatever the
        // result (after a failure, no name), unless the application is closing.
        co_await _getGardesOnlineAndSaveInDB(sequence);
        if (garde.isNull() || sequence.interrompue())
            co_return;
        co_await _publierNomsDuJour();
    } catch (...) {
        journaliserErreur(std::current_exception());
        // Nothing published: the screens would wait for ever.
        if (!garde.isNull() && _gardes.valeur() == nullptr)
            _lectureEchouee.definir(true);
    }
}

void PharmaGardesBloc::reessayer() {
    if (!_lectureEchouee.valeur())
        return;
    _lectureEchouee.definir(false);
    socle::sansAttendre(_charger(), "Chargement des gardes");
}

QCoro::Task<void> PharmaGardesBloc::_publierNomsDuJour() {
    QPointer<PharmaGardesBloc> garde(this);
    const QString jour = getTheCurrrentDate();
    const QString pharmacies = co_await _db.selectCurrentPharmaciesOnCall(jour);
    if (garde.isNull())
        co_return;
    _gardes.definir(nomsPublies(pharmacies));
}

QCoro::Task<bool> PharmaGardesBloc::_getGardesOnlineAndSaveInDB(telechargement::Sequence sequence) {
    QPointer<PharmaGardesBloc> garde(this);
    PharmaGardesDBHelper& db = _db;
    const telechargement::Limites limites = _limites;
    try {
        const QUrl url = constantes::urlGardesDataAPI();
        const socle::ReponseHttp reponse = co_await telechargement::telecharger(
            telechargement::Methode::post, url, limites, sequence);
        std::vector<nlohmann::ordered_json> lignes = lignesDuRota(reponse);
        // An empty rota is no rota: the stored one stays.
        if (lignes.empty())
            co_return false;
        co_await db.replaceAllGardes(std::move(lignes));
        const QDateTime moment = socle::Horloge::maintenant();
        if (!garde.isNull())
            _gardesChargeesLe.definir(moment);
        noterChargement(moment);
        co_return true;
    } catch (...) {
        journaliserErreur(std::current_exception());
    }
    co_return false;
}

QCoro::Task<bool> PharmaGardesBloc::reloadAndRefresh(telechargement::Sequence sequence) {
    QPointer<PharmaGardesBloc> garde(this);
    const bool telecharge = co_await _getGardesOnlineAndSaveInDB(sequence);
    if (!telecharge || garde.isNull())
        co_return telecharge;
    // Stored but not read back: the screens would keep the old names, so the refresh
    // failed (the update records no new rota version and reports the failure).
    try {
        co_await _publierNomsDuJour();
    } catch (...) {
        journaliserErreur(std::current_exception());
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> PharmaGardesBloc::_selfHealIfTodayMissing(telechargement::Sequence sequence) {
    QPointer<PharmaGardesBloc> garde(this);
    PharmaGardesDBHelper& db = _db;
    try {
        const QString jour = getTheCurrrentDate();
        const bool present = co_await db.hasEntryForDate(jour);
        if (present || garde.isNull())
            co_return;
        const std::int64_t dernier = dernierSelfHeal();
        const std::int64_t maintenant = socle::Horloge::maintenant().toMSecsSinceEpoch();
        if (!selfHealPermis(dernier, maintenant))
            co_return;
        const bool gueri = co_await reloadAndRefresh(sequence);
        if (gueri)
            noterSelfHeal(maintenant);
    } catch (...) {
        journaliserErreur(std::current_exception());
    }
}
