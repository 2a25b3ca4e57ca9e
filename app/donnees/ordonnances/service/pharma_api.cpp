/*
 * Each operation builds a path and, when posting, a JSON body, sends it through the wrappers that
 * select the pharmacy's side of OrdApi, then reads the checked answer. Account answers end in
 * _profil, which republishes the account and leaves the token alone, or, for sign-in and
 * registration, in _ouvrirSession, which sets both. An error from a request reaches the caller,
 * except in deconnexion.
 */
#include "donnees/ordonnances/service/pharma_api.h"

#include "donnees/ordonnances/journal_ordonnances.h"
#include "donnees/ordonnances/lecture_ord.h"
#include "donnees/ordonnances/service/pharma_session.h"

#include <memory>

using namespace Qt::StringLiterals;

// The true selects the pharmacy's token and, on "non_connecte", the pharmacy's session; without it
// the request would go out under the doctor's. This is not a coroutine: it hands back OrdApi's own
// task.
QCoro::Task<PharmaApi::Json> PharmaApi::_get(QString chemin) {
    return OrdApi::_get(std::move(chemin), true);
}

QCoro::Task<PharmaApi::Json> PharmaApi::_post(QString chemin, Json corps) {
    return OrdApi::_post(std::move(chemin), std::move(corps), true);
}

QCoro::Task<PharmaApi::Json> PharmaApi::_envoyerFichier(QString chemin, QString type,
                                                        QByteArray octets, QString nomFichier) {
    return OrdApi::_envoyerFichier(std::move(chemin), std::move(type), std::move(octets),
                                   std::move(nomFichier), true);
}

// --- The pharmacy's operations

ComptePharmacie PharmaApi::_profil(const Json& reponse) {
    // Reading comes before publishing, so an answer without a usable "pharmacie" object throws
    // while the account already published stays in place.
    ComptePharmacie compte = ComptePharmacie::fromJson(OrdApi::_objet(reponse, "pharmacie"));
    // Observers share a separate const copy, which the caller cannot alter through the value
    // returned.
    PharmaSession::instance().publier(std::make_shared<const ComptePharmacie>(compte));
    return compte;
}

QCoro::Task<ComptePharmacie> PharmaApi::_ouvrirSession(Json reponse) {
    ComptePharmacie compte = ComptePharmacie::fromJson(OrdApi::_objet(reponse, "pharmacie"));
    // Both parts are read before the session is touched: an answer with an account but no "jeton"
    // throws here and leaves the previous session as it was.
    QString jeton = OrdApi::_jeton(reponse);
    auto ouverture = PharmaSession::instance().ouvrir(
        std::move(jeton), std::make_shared<const ComptePharmacie>(compte));
    // Waits for the secure-store write as well, so the caller resumes once the token has been
    // stored or its failure logged.
    co_await ouverture;
    co_return compte;
}

QCoro::Task<ComptePharmacie> PharmaApi::connexion(QString email, QString motDePasse) {
    Json corps = Json::object();
    corps["email"] = lecture_ord::json(email);
    corps["mot_de_passe"] = lecture_ord::json(motDePasse);
    corps["appareil"] = "Sorvane windows";
    auto requete = _post(u"pharmacie_connexion.php"_s, std::move(corps));
    Json reponse = co_await requete;
    auto ouverture = _ouvrirSession(std::move(reponse));
    ComptePharmacie compte = co_await ouverture;
    co_return compte;
}

QCoro::Task<ComptePharmacie> PharmaApi::inscription(Json champs) {
    // Anything but an object, null or a list for instance, becomes an empty object, because
    // setting a text key on a JSON list or text would throw.
    Json corps = champs.is_object() ? std::move(champs) : Json::object();
    // Set after the caller's fields, so it replaces an "appareil" they may already hold.
    corps["appareil"] = "Sorvane windows";
    auto requete = _post(u"pharmacie_inscription.php"_s, std::move(corps));
    Json reponse = co_await requete;
    auto ouverture = _ouvrirSession(std::move(reponse));
    ComptePharmacie compte = co_await ouverture;
    co_return compte;
}

QCoro::Task<void> PharmaApi::deconnexion() {
    try {
        // The request must start before the session is cleared, since the token is read at that
        // moment; in the other order the service would receive none.
        auto requete = _post(u"deconnexion.php"_s, Json::object());
        (void)co_await requete;
    } catch (...) {
        // Signing out never fails: the local session ends whatever the service says.
        journal_ordonnances::journaliserEchec("Déconnexion de la pharmacie",
                                              std::current_exception());
    }
    // C++ allows no co_await inside a catch handler, so the clearing stands after the first block,
    // where it runs on success and failure alike.
    try {
        co_await PharmaSession::instance().effacer();
    } catch (...) {
        journal_ordonnances::journaliserEchec("Fin de la session de la pharmacie",
                                              std::current_exception());
    }
}

QCoro::Task<ComptePharmacie> PharmaApi::profil() {
    auto requete = _get(u"pharmacie_profil.php"_s);
    const Json reponse = co_await requete;
    co_return _profil(reponse);
}

// The fields go out as given. The published account is rebuilt from the answer, not from them, so
// observers see what the service returned.
QCoro::Task<ComptePharmacie> PharmaApi::modifierProfil(Json champs) {
    auto requete = _post(u"pharmacie_profil.php"_s, std::move(champs));
    const Json reponse = co_await requete;
    co_return _profil(reponse);
}

// The answer goes back whole, without passing through _profil: the published account does not
// change here.
QCoro::Task<PharmaApi::Json> PharmaApi::changerMotDePasse(QString actuel, QString nouveau) {
    Json corps = Json::object();
    corps["action"] = "changer_mdp";
    corps["mot_de_passe"] = lecture_ord::json(actuel);
    corps["nouveau_mot_de_passe"] = lecture_ord::json(nouveau);
    auto requete = _post(u"pharmacie_profil.php"_s, std::move(corps));
    Json reponse = co_await requete;
    co_return reponse;
}

QCoro::Task<PharmaApi::Json> PharmaApi::renvoyerConfirmation() {
    // The nested braces build an object with one key: nlohmann reads a list made only of pairs
    // that start with a text as an object.
    auto requete = _post(u"pharmacie_profil.php"_s, Json{{"action", "renvoyer_confirmation"}});
    Json reponse = co_await requete;
    co_return reponse;
}

QCoro::Task<void> PharmaApi::supprimerCompte(QString motDePasse) {
    Json corps = Json::object();
    corps["action"] = "supprimer_compte";
    corps["mot_de_passe"] = lecture_ord::json(motDePasse);
    auto requete = _post(u"pharmacie_profil.php"_s, std::move(corps));
    (void)co_await requete;
    // Reached only once the service has accepted. A refused password throws above, so this line
    // does not run and the error goes to the caller.
    co_await PharmaSession::instance().effacer();
}

QCoro::Task<ComptePharmacie> PharmaApi::envoyerDocument(QString type, QByteArray octets,
                                                        QString nomFichier) {
    auto requete = _envoyerFichier(u"pharmacie_fichiers.php"_s, std::move(type), std::move(octets),
                                   std::move(nomFichier));
    const Json reponse = co_await requete;
    // The answer carries the whole account, so publishing it brings observers up to date without a
    // second request.
    co_return _profil(reponse);
}

QCoro::Task<ComptePharmacie> PharmaApi::supprimerDocument(std::int64_t id) {
    Json corps = Json::object();
    corps["action"] = "supprimer_document";
    corps["id"] = id;
    auto requete = _post(u"pharmacie_fichiers.php"_s, std::move(corps));
    const Json reponse = co_await requete;
    co_return _profil(reponse);
}

QCoro::Task<std::pair<std::vector<DelivranceResume>, bool>> PharmaApi::delivrances(int page) {
    // Page 2 gives "delivrances.php?page=2"; digits need no query encoding.
    auto requete = _get(u"delivrances.php?page="_s + QString::number(page));
    const Json reponse = co_await requete;
    std::vector<DelivranceResume> lignes =
        lecture_ord::liste<DelivranceResume>(reponse, "delivrances", [](const Json& element) {
            return DelivranceResume::fromJson(element);
        });
    // Moving the rows out leaves the answer intact, so its "suivante" can still be read.
    co_return std::pair(std::move(lignes), OrdApi::_suivante(reponse));
}

QCoro::Task<Ordonnance> PharmaApi::delivrer(QString code, QString pin, Json lignes,
                                            QString cleClient) {
    Json corps = Json::object();
    // The code travels in the body under "id", so it needs no encoding for an address.
    corps["id"] = lecture_ord::json(code);
    corps["pin"] = lecture_ord::json(pin);
    corps["cle_client"] = lecture_ord::json(cleClient);
    // Null lines are sent as an empty list, [], and not as JSON null; any other value goes
    // unchanged.
    corps["lignes"] = lignes.is_null() ? Json::array() : std::move(lignes);
    auto requete = _post(u"delivrer.php"_s, std::move(corps));
    const Json reponse = co_await requete;
    co_return OrdApi::_ordonnance(reponse);
}
