#include "donnees/pharmacies/pharmacies_bloc.h"

#include "donnees/commun/constantes.h"
#include "donnees/commun/json_utils.h"
#include "donnees/lieux/tri_lieux.h"
#include "donnees/pharmacies/journal_pharmacies.h"
#include "donnees/pharmacies/pharma_db_helper.h"
#include "noyau/sans_attendre.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

using journal_pharmacies::journaliserErreur;

namespace {

// The directory of a downloaded answer, sorted; throws for anything but a non-empty JSON
// array of pharmacy objects.
ListePharmacies annuaireDe(const socle::ReponseHttp& reponse) {
    if (!reponse.ok())
        throw std::runtime_error("HTTP " + std::to_string(reponse.statut));
    const nlohmann::ordered_json document = json_utils::decodeJsonResponse(reponse);
    if (!document.is_array())
        throw std::invalid_argument(std::string("l'annuaire n'est pas une liste (") +
                                    document.type_name() + ")");
    QList<Pharmacie> pharmacies;
    pharmacies.reserve(static_cast<qsizetype>(document.size()));
    for (const nlohmann::ordered_json& element : document)
        pharmacies.append(Pharmacie::fromJson(element));
    if (pharmacies.isEmpty())
        throw std::invalid_argument("annuaire vide");
    return std::make_shared<const QList<Pharmacie>>(tri_lieux::triesParNom(std::move(pharmacies)));
}

// The directory read back from the table, in its stored (sorted) order.
ListePharmacies annuaireDesLignes(const std::vector<nlohmann::ordered_json>& lignes) {
    QList<Pharmacie> pharmacies;
    pharmacies.reserve(static_cast<qsizetype>(lignes.size()));
    for (const nlohmann::ordered_json& ligne : lignes)
        pharmacies.append(Pharmacie::fromDbRow(ligne));
    return std::make_shared<const QList<Pharmacie>>(std::move(pharmacies));
}

std::vector<nlohmann::ordered_json> lignesDe(const QList<Pharmacie>& pharmacies) {
    std::vector<nlohmann::ordered_json> lignes;
    lignes.reserve(static_cast<std::size_t>(pharmacies.size()));
    for (const Pharmacie& pharmacie : pharmacies)
        lignes.push_back(pharmacie.toMap());
    return lignes;
}

// A bare decimal integer, blanks around it allowed; 1 for anything else.
std::int64_t versionDe(const socle::ReponseHttp& reponse) {
    if (!reponse.ok())
        return 1;
    bool ok = false;
    const std::int64_t version = QString::fromUtf8(reponse.corps).trimmed().toLongLong(&ok, 10);
    return ok ? version : 1;
}

} // namespace

PharmaciesBloc::PharmaciesBloc(QObject* parent, telechargement::Limites limites)
    : QObject(parent), _db(PharmaDBHelper::instance()), _limites(limites),
      _courante(std::make_shared<const QList<Pharmacie>>()), _pharmacies(nullptr, this),
      _lectureEchouee(false, this) {
    // The first load never runs inside the constructor.
    QTimer::singleShot(0, this,
                       [this] { socle::sansAttendre(_charger(), "Chargement des pharmacies"); });
}

QCoro::Task<void> PharmaciesBloc::_charger() {
    QPointer<PharmaciesBloc> garde(this);
    // What the steps after a wait need, so that they never touch a store that is gone.
    PharmaDBHelper& db = _db;
    const telechargement::Limites limites = _limites;
    const telechargement::Sequence sequence;
    try {
        const int nombre = co_await db.queryRowCount();
        if (nombre > 0) {
            const std::vector<nlohmann::ordered_json> lignes = co_await db.queryAllRows();
            ListePharmacies stockee = annuaireDesLignes(lignes);
            if (garde.isNull())
                co_return;
            _courante = std::move(stockee);
            publier(_courante);
            co_return;
        }

        // Nothing stored yet: the first download. Its directory, or the empty one, is
        // published either way; only a downloaded one is stored, so a failure is tried
        // again at the next start.
        ListePharmacies telechargee = co_await _getPharmacies(limites, sequence);
        // The application is closing: nothing more.
        if (sequence.interrompue())
            co_return;
        if (!garde.isNull()) {
            if (telechargee)
                _courante = telechargee;
            publier(_courante);
        }
        if (!telechargee)
            co_return;
        co_await db.replaceAllPharmacies(lignesDe(*telechargee));
        const std::int64_t version = co_await _versionServeur(limites, sequence);
        if (sequence.interrompue())
            co_return;
        co_await db.insertVersion(version);
    } catch (...) {
        journaliserErreur(std::current_exception());
        // Nothing published: the screens would wait for ever.
        if (!garde.isNull() && _pharmacies.valeur() == nullptr)
            _lectureEchouee.definir(true);
    }
}

void PharmaciesBloc::reessayer() {
    if (!_lectureEchouee.valeur())
        return;
    _lectureEchouee.definir(false);
    socle::sansAttendre(_charger(), "Chargement des pharmacies");
}

QCoro::Task<ListePharmacies> PharmaciesBloc::_getPharmacies(telechargement::Limites limites,
                                                            telechargement::Sequence sequence) {
    try {
        const QUrl url = constantes::urlPharmaciesDataAPI();
        const socle::ReponseHttp reponse = co_await telechargement::telecharger(
            telechargement::Methode::post, url, limites, sequence);
        ListePharmacies liste = annuaireDe(reponse);
        co_return liste;
    } catch (...) {
        journaliserErreur(std::current_exception());
    }
    co_return ListePharmacies();
}

QCoro::Task<std::int64_t> PharmaciesBloc::_versionServeur(telechargement::Limites limites,
                                                          telechargement::Sequence sequence) {
    try {
        const QUrl url = constantes::urlPharmaciesVersionAPI();
        const socle::ReponseHttp reponse = co_await telechargement::telecharger(
            telechargement::Methode::post, url, limites, sequence);
        co_return versionDe(reponse);
    } catch (...) {
        journaliserErreur(std::current_exception());
    }
    co_return 1;
}

QCoro::Task<bool> PharmaciesBloc::updatePharmaciesNow(telechargement::Sequence sequence) {
    QPointer<PharmaciesBloc> garde(this);
    PharmaDBHelper& db = _db;
    const ListePharmacies liste = co_await _getPharmacies(_limites, sequence);
    if (!liste)
        co_return false;
    if (!garde.isNull()) {
        _courante = liste;
        publier(liste);
    }
    // A failure to store goes on to the caller: the update stops there and reports it.
    co_await db.replaceAllPharmacies(lignesDe(*liste));
    co_return true;
}

void PharmaciesBloc::publier(ListePharmacies liste) {
    _pharmacies.definir(std::move(liste));
}
