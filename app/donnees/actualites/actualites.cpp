/*
 * Keeps the news and the read marks in function-local statics and publishes the visible items, the
 * unread count and the offline flag as observables. A load first restores the sessions, the read
 * ids and the kept copy, so that news can show before the service replies, then replaces the list
 * with the reply and stores it. The full list is kept beside the visible one because visibility
 * depends on the signed-in accounts; actualiserVisibles rebuilds the visible list from it and has
 * to run after either changes.
 */
#include "donnees/actualites/actualites.h"

#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "donnees/ordonnances/service/pharma_session.h"
#include "noyau/preferences.h"
#include "noyau/vol_unique.h"

#include <QTimeZone>
#include <algorithm>
#include <chrono>
#include <exception>

Q_LOGGING_CATEGORY(lcActualites, "sorvane.actualites")

using Json = nlohmann::ordered_json;

namespace {

Observable<QList<Actualite>>& visibles() {
    static Observable<QList<Actualite>> valeur;
    return valeur;
}

Observable<int>& nonLuesValeur() {
    static Observable<int> valeur(0);
    return valeur;
}

Observable<bool>& horsLigneValeur() {
    static Observable<bool> valeur(false);
    return valeur;
}

// Every item of the last list received, visible or not, in list order.
QList<Actualite>& toutes() {
    static QList<Actualite> liste;
    return liste;
}

QSet<qint64>& lues() {
    static QSet<qint64> ids;
    return ids;
}

// Set once the stored read ids have been loaded.
bool& luesChargees() {
    static bool chargees = false;
    return chargees;
}

socle::VolUnique<void>& vol() {
    static socle::VolUnique<void> unique;
    return unique;
}

int compterNonLues(const QList<Actualite>& liste) {
    return static_cast<int>(std::count_if(
        liste.cbegin(), liste.cend(), [](const Actualite& a) { return !lues().contains(a.id()); }));
}

// The service's answer to "messages.php": a JSON object whose "ok" is true. Throws on
// anything else.
void journaliser(const char* etape, std::exception_ptr erreur) {
    try {
        std::rethrow_exception(erreur);
    } catch (const std::exception& e) {
        qCWarning(lcActualites) << etape << e.what();
    } catch (...) {
        qCWarning(lcActualites) << etape << "unknown error";
    }
}

QCoro::Task<void> chargerMaintenant() {
    // Steps before the service: the sessions (for the audience rule), the read ids, the
    // kept copy. A failure here skips the rest of them, never the service.
    Preferences* preferences = nullptr;
    try {
        QCoro::Task<void> medecin = OrdSession::instance().charger();
        co_await medecin;
        QCoro::Task<void> pharmacie = PharmaSession::instance().charger();
        co_await pharmacie;
        preferences = &Preferences::instance();
        // The flag is raised only after every id is read, so a load that throws here is tried
        // again next time. Entries that are not numbers are skipped.
        if (!luesChargees()) {
            QSet<qint64> ids;
            for (const QString& texte :
                 preferences->lireListeTextes(Actualites::cleLues).value_or(QStringList())) {
                bool ok = false;
                const qint64 id = texte.toLongLong(&ok);
                if (ok)
                    ids.insert(id);
            }
            lues() = std::move(ids);
            luesChargees() = true;
        }
        const std::optional<QString> copie = preferences->lireTexte(Actualites::cleCache);
        // Used only while the list is empty, so a reload does not put the older copy over news
        // already received.
        if (copie && toutes().isEmpty()) {
            const QByteArray octets = copie->toUtf8();
            // A copy that is not JSON is skipped: the service is asked all the same.
            const Json valeur = Json::parse(octets.cbegin(), octets.cend(), nullptr, false);
            if (!valeur.is_discarded()) {
                toutes() = Actualites::lire(valeur);
                Actualites::actualiserVisibles();
            }
        }
    } catch (...) {
        journaliser("News: the kept copy was not read:", std::current_exception());
    }

    Json messages;
    try {
        QCoro::Task<Json> requete = OrdApi::messages();
        const Json reponse = co_await requete;
        if (const auto trouve = reponse.find("messages"); trouve != reponse.end())
            messages = *trouve;
    } catch (...) {
        journaliser("News: the service could not be reached:", std::current_exception());
        // The list is left alone, so the kept copy or the last reply stays on display.
        horsLigneValeur().definir(true);
        co_return;
    }
    // A reply without "messages" leaves the value null, which lire reads as an empty list: the
    // news are then cleared, and "[]" is stored.
    toutes() = Actualites::lire(messages);
    Actualites::actualiserVisibles();
    horsLigneValeur().definir(false);
    // Still null when loading a session threw before the preferences were reached.
    if (preferences == nullptr)
        co_return;
    // The service answered: a copy that cannot be kept is logged, and the news are not
    // said to be offline for it.
    const QString texte =
        messages.is_array()
            ? QString::fromStdString(messages.dump(-1, ' ', false, Json::error_handler_t::replace))
            : QStringLiteral("[]");
    if (!preferences->ecrireTexte(Actualites::cleCache, texte))
        qCWarning(lcActualites) << "News: the copy for offline use was not written";
}

} // namespace

QCoro::Task<void> Actualites::charger() {
    return vol().executer([] { return chargerMaintenant(); });
}

bool Actualites::chargementEnCours() {
    return vol().enCours();
}

QList<Actualite> Actualites::lire(const Json& messages) {
    QList<Actualite> liste;
    if (!messages.is_array())
        return liste;
    for (const Json& element : messages) {
        if (auto actualite = Actualite::fromJson(element))
            liste.append(std::move(*actualite));
    }
    return liste;
}

void Actualites::actualiserVisibles() {
    // Stands in for a missing date: undated items sort below those dated after 1 January 2000, and
    // above older ones.
    const QDateTime parDefaut(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    QList<Actualite> nouvelle;
    for (const Actualite& actualite : std::as_const(toutes())) {
        if (actualite.visible())
            nouvelle.append(actualite);
    }
    const auto instant = [&parDefaut](const Actualite& a) {
        return a.date().value_or(parDefaut).toMSecsSinceEpoch();
    };
    // Newest first; the stable sort keeps the received order for equal instants, as with several
    // undated items.
    std::stable_sort(
        nouvelle.begin(), nouvelle.end(),
        [&instant](const Actualite& a, const Actualite& b) { return instant(a) > instant(b); });
    const int compte = compterNonLues(nouvelle);
    // Every call counts as a change, an equal list included: the listeners check again.
    if (!visibles().definir(std::move(nouvelle)))
        Q_EMIT visibles().change();
    nonLuesValeur().definir(compte);
}

bool Actualites::estLue(const Actualite& actualite) {
    return lues().contains(actualite.id());
}

QCoro::Task<void> Actualites::marquerLues(QList<Actualite> actualites) {
    const qsizetype avant = lues().size();
    for (const Actualite& actualite : std::as_const(actualites))
        lues().insert(actualite.id());
    // Ids are only added here, so an equal size means that all were read already and nothing needs
    // storing.
    if (lues().size() == avant)
        co_return;
    nonLuesValeur().definir(compterNonLues(visibles().valeur()));

    QList<qint64> ids(lues().cbegin(), lues().cend());
    std::sort(ids.begin(), ids.end());
    QStringList textes;
    // Keeps the highest ids. With ids 3, 8, 12, 20, 31 and a limit of 3, i would start at 5 - 3 =
    // 2 and 12, 20, 31 be stored; below the limit, max stops the index from going negative. The
    // set in memory keeps them all.
    for (qsizetype i = std::max<qsizetype>(0, ids.size() - maxLuesGardees); i < ids.size(); ++i)
        textes.append(QString::number(ids[i]));
    if (!Preferences::instance().ecrireListeTextes(cleLues, textes))
        qCWarning(lcActualites) << "News: the read items were not stored";
    co_return;
}

std::optional<Actualite> Actualites::importantAAfficher() {
    // The list is newest first after actualiserVisibles, so the latest unread important item wins.
    for (const Actualite& actualite : visibles().valeur()) {
        if (actualite.important() && !lues().contains(actualite.id()))
            return actualite;
    }
    return std::nullopt;
}

const Observable<QList<Actualite>>& Actualites::liste() {
    return visibles();
}

const Observable<int>& Actualites::nonLues() {
    return nonLuesValeur();
}

const Observable<bool>& Actualites::horsLigne() {
    return horsLigneValeur();
}

void Actualites::publier(QList<Actualite> liste, int nonLuesCompte) {
    // Leaves toutes() alone, so the next actualiserVisibles overwrites what is set here; the count
    // is taken as given.
    visibles().definir(std::move(liste));
    nonLuesValeur().definir(nonLuesCompte);
}

void Actualites::reinitialiser() {
    toutes().clear();
    lues().clear();
    // Makes the next load read the stored ids again; the preferences themselves are not touched.
    luesChargees() = false;
    visibles().definir({});
    nonLuesValeur().definir(0);
    horsLigneValeur().definir(false);
}
