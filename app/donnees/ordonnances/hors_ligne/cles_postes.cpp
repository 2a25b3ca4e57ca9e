/*
 * Serves the public keys needed by offline signature checks from a JSON copy held in the
 * preferences and refreshed from the service. lire answers from the copy it read at its start and
 * may launch actualiser in the background, while actualiser replaces the copy only after a reply
 * that holds a device list. Both pass the list through depuisListe, so kept and fresh keys go
 * through the same filtering.
 */
#include "donnees/ordonnances/hors_ligne/cles_postes.h"

#include "donnees/commun/json_utils.h"
#include "donnees/ordonnances/journal_ordonnances.h"
#include "donnees/ordonnances/lecture_ord.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "noyau/horloge.h"
#include "noyau/preferences.h"
#include "noyau/sans_attendre.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

constexpr qint64 douzeHeuresMs = qint64(12) * 3600 * 1000;

QString clePreference() {
    return QString::fromLatin1(ClesPostes::preference);
}

// An absent preference, malformed text and valid JSON of another type all give an empty object, in
// which lire finds no time and so starts a download.
Json copieGardee() {
    const std::optional<QString> texte = Preferences::instance().lireTexte(clePreference());
    if (!texte)
        return Json::object();
    try {
        Json valeur = json_utils::decodeJsonBytes(texte->toUtf8());
        if (valeur.is_object())
            return valeur;
    } catch (const json_utils::ErreurFormat&) {
        qCWarning(lcOrdonnances) << "Clés des postes gardées illisibles";
    }
    return Json::object();
}

} // namespace

ClesPostes::Carte ClesPostes::depuisListe(const Json& appareils) {
    Carte carte;
    if (!appareils.is_array())
        return carte;
    for (const Json& element : appareils) {
        if (!element.is_object())
            continue;
        const Json* id = lecture_ord::membre(element, "id");
        if (id == nullptr || !id->is_number())
            continue;
        const double valeur = id->get<double>();
        // The negated range also refuses NaN, and its bounds stay inside the 64-bit limit of about
        // 9.22e18, so the conversion below is defined.
        if (!(valeur > -9.0e18 && valeur < 9.0e18))
            continue;
        // Integers are read directly because a double would round ids above 2^53. A float such as
        // 12.0 becomes 12, and a repeated id keeps its last entry.
        const auto cle = id->is_number_float() ? std::int64_t(valeur) : id->get<std::int64_t>();
        carte[cle] =
            ClePoste{lecture_ord::texte(element, "cle"), lecture_ord::texte(element, "empreinte")};
    }
    return carte;
}

QCoro::Task<ClesPostes::Carte> ClesPostes::lire() {
    const Json copie = copieGardee();
    const std::optional<QDateTime> chargeLe = lecture_ord::dateHeureOuRien(copie, "charge_le");
    const QDateTime maintenant = socle::Horloge::maintenant().toUTC();
    // The refresh cannot change this call's answer, since copie was read before it.
    if (!chargeLe || chargeLe->msecsTo(maintenant) > douzeHeuresMs)
        socle::sansAttendre(actualiser(), "Actualisation des clés des postes");
    const Json* appareils = lecture_ord::listeOuRien(copie, "appareils");
    co_return appareils != nullptr ? depuisListe(*appareils) : Carte();
}

QCoro::Task<ClesPostes::Carte> ClesPostes::actualiser() {
    Json reponse;
    try {
        reponse = co_await OrdApi::clesAppareils();
    } catch (...) {
        journal_ordonnances::journaliserEchec("Téléchargement des clés des postes",
                                              std::current_exception());
        co_return Carte();
    }
    const Json* appareils = lecture_ord::listeOuRien(reponse, "appareils");
    if (appareils == nullptr) {
        qCWarning(lcOrdonnances) << "Clés des postes sans liste d'appareils : copie gardée";
        co_return Carte();
    }
    Json copie = Json::object();
    copie["appareils"] = *appareils;
    copie["charge_le"] =
        lecture_ord::json(socle::Horloge::maintenant().toUTC().toString(Qt::ISODateWithMs));
    // A failed write is only logged: the caller still gets the downloaded keys.
    if (!Preferences::instance().ecrireTexte(clePreference(), QString::fromStdString(copie.dump())))
        qCWarning(lcOrdonnances) << "Clés des postes non gardées";
    co_return depuisListe(*appareils);
}
