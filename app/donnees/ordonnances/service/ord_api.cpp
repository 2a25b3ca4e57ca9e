/*
 * Carries out the calls to the prescription service and keeps the doctor's local state in step
 * with the answers. An operation builds a path or a JSON body; _get, _post or _envoyerFichier
 * turns it into a Requete with the session's token, _envoyer sends it, and _traiter lets through a
 * successful envelope or throws an OrdErreur. Answers holding a profile go on to _profil or
 * _ouvrirSession, which publish it in OrdSession and start an offline copy. image() talks to the
 * HTTP client itself, because its answer is raw bytes. The token in OrdSession ties together the
 * headers, the image map and the offline profile.
 */
#include "donnees/ordonnances/service/ord_api.h"

#include "donnees/commun/constantes.h"
#include "donnees/commun/json_utils.h"
#include "donnees/ordonnances/hors_ligne/poste_hors_ligne.h"
#include "donnees/ordonnances/journal_ordonnances.h"
#include "donnees/ordonnances/lecture_ord.h"
#include "donnees/ordonnances/ord_brouillon.h"
#include "donnees/ordonnances/ord_erreur.h"
#include "donnees/ordonnances/ord_locales.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "donnees/ordonnances/service/pharma_session.h"
#include "noyau/sans_attendre.h"

#include <QCryptographicHash>
#include <QScopeGuard>
#include <sodium.h>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

constexpr std::chrono::milliseconds delaiRequeteNormal = 20s;
constexpr std::chrono::milliseconds delaiEnvoiNormal = 120s;

struct Delais {
    std::chrono::milliseconds requete = delaiRequeteNormal;
    std::chrono::milliseconds envoi = delaiEnvoiNormal;
};

// One shared pair of delays, returned by reference so that _definirDelaisPourTests changes what
// later requests read. A request already under way keeps the delay it was given.
Delais& delais() {
    static Delais valeurs;
    return valeurs;
}

// Carries no HTTP status, unlike "reponse_invalide", since there is no answer to take one from.
OrdErreur erreurReseau() {
    return OrdErreur(u"reseau"_s);
}

// A file name as a quoted multipart parameter: the quote and line breaks percent-encoded,
// so that the name cannot end the header.
QByteArray nomFichierMultipart(const QString& nom) {
    QByteArray octets = nom.toUtf8();
    // The name a"b is sent as a%22b. A percent sign already present is left as it is.
    octets.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return octets;
}

// Sixteen random bytes give 32 hexadecimal digits after an 11-character prefix: 43 characters,
// within the 70 that multipart allows. The randomness makes a clash with the file's own bytes
// practically impossible, so the content needs no scan.
QByteArray nouvelleFrontiere() {
    // sodium_init returns 1 when the library is already initialised, so a negative result alone is
    // a failure and repeated calls are fine.
    if (sodium_init() < 0)
        throw std::runtime_error("source d'aléa indisponible");
    unsigned char octets[16];
    randombytes_buf(octets, sizeof octets);
    return "----sorvane" + QByteArray(reinterpret_cast<const char*>(octets), sizeof octets).toHex();
}

} // namespace

// A relative path replaces whatever follows the last slash of the base address, so that base must
// end with a slash for its last folder to be kept.
QUrl OrdApi::_url(const QString& chemin) {
    return constantes::urlOrdonnancesAPI().resolved(QUrl(chemin));
}

// The token is read when the request is built; a session that changes during the exchange does not
// alter a request already sent. Uploads pass json as false because their content type, with its
// boundary, travels in typeContenu.
OrdApi::Entetes OrdApi::_entetes(bool json, bool pharmacie) {
    Entetes entetes;
    if (json)
        entetes.append(std::pair(QByteArray("Content-Type"), QByteArray("application/json")));
    const std::optional<QString>& jeton =
        pharmacie ? PharmaSession::instance().jeton() : OrdSession::instance().jeton();
    // Without a session the header is left out altogether, which is how a first sign-in goes out.
    if (jeton)
        entetes.append(std::pair(QByteArray("X-Ord-Jeton"), jeton->toUtf8()));
    return entetes;
}

std::chrono::milliseconds OrdApi::delaiRequete() {
    return delais().requete;
}

std::chrono::milliseconds OrdApi::delaiEnvoi() {
    return delais().envoi;
}

// An omitted value restores the normal delay rather than keeping the current one: passing just a
// request delay also puts the upload delay back to 120 s.
void OrdApi::_definirDelaisPourTests(std::optional<std::chrono::milliseconds> requete,
                                     std::optional<std::chrono::milliseconds> envoi) {
    delais().requete = requete.value_or(delaiRequeteNormal);
    delais().envoi = envoi.value_or(delaiEnvoiNormal);
}

// Form encoding over the UTF-8 bytes, with a space as a plus sign: "é a" is the bytes C3 A9 20 61
// and gives "%C3%A9+a".
QString OrdApi::encoderRequete(const QString& valeur) {
    static constexpr char chiffres[] = "0123456789ABCDEF";
    QString sortie;
    const QByteArray octets = valeur.toUtf8();
    // Worst case: one byte becomes three characters.
    sortie.reserve(octets.size() * 3);
    for (const char c : octets) {
        // Plain char may be signed; without the cast, byte C3 would be negative and the shift
        // below would index outside the digit table.
        const auto octet = static_cast<unsigned char>(c);
        if ((octet >= 'a' && octet <= 'z') || (octet >= 'A' && octet <= 'Z') ||
            (octet >= '0' && octet <= '9') || octet == '*' || octet == '-' || octet == '.' ||
            octet == '_') {
            sortie += QLatin1Char(c);
        } else if (octet == ' ') {
            sortie += u'+';
        } else {
            sortie += u'%';
            sortie += QLatin1Char(chiffres[octet >> 4]);
            sortie += QLatin1Char(chiffres[octet & 0x0F]);
        }
    }
    return sortie;
}

// Parameters are taken by value because a coroutine outlives the caller's expression; a reference
// could dangle after the first suspension. The pharmacie flag goes to both the headers and
// _envoyer, so that an expired session is cleared on the side whose token was sent.
QCoro::Task<Json> OrdApi::_get(QString chemin, bool pharmacie) {
    Requete requete{"GET", _url(chemin), _entetes(false, pharmacie), {}, {}};
    Json resultat = co_await _envoyer(std::move(requete), delaiRequete(), pharmacie);
    co_return resultat;
}

// dump() in its default mode throws on text that is not valid UTF-8, so such a body fails before
// anything is sent.
QCoro::Task<Json> OrdApi::_post(QString chemin, Json corps, bool pharmacie) {
    Requete requete{"POST",
                    _url(chemin),
                    _entetes(true, pharmacie),
                    QByteArray::fromStdString(corps.dump()),
                    {}};
    Json resultat = co_await _envoyer(std::move(requete), delaiRequete(), pharmacie);
    co_return resultat;
}

// Builds a two-part form by hand: the "type" field, then the file under "fichier". The bytes go in
// unencoded, so the boundary is what marks where they end.
QCoro::Task<Json> OrdApi::_envoyerFichier(QString chemin, QString type, QByteArray octets,
                                          QString nomFichier, bool pharmacie) {
    const QByteArray frontiere = nouvelleFrontiere();
    QByteArray corps;
    // The extra 512 bytes make room for the boundaries and part headers, to avoid growing the
    // buffer after a large file is copied in.
    corps.reserve(octets.size() + 512);
    corps += "--" + frontiere + "\r\n";
    corps += "Content-Disposition: form-data; name=\"type\"\r\n\r\n";
    corps += type.toUtf8() + "\r\n";
    corps += "--" + frontiere + "\r\n";
    corps += "Content-Disposition: form-data; name=\"fichier\"; filename=\"" +
             nomFichierMultipart(nomFichier) + "\"\r\n";
    corps += "Content-Type: application/octet-stream\r\n\r\n";
    corps += octets;
    // The line break before the closing boundary belongs to the delimiter, not to the file, so the
    // content arrives with its exact length.
    corps += "\r\n--" + frontiere + "--\r\n";

    // The header gives the boundary without the two leading dashes that introduce it in the body.
    Requete requete{"POST", _url(chemin), _entetes(false, pharmacie), std::move(corps),
                    "multipart/form-data; boundary=" + frontiere};
    Json resultat = co_await _envoyer(std::move(requete), delaiEnvoi(), pharmacie);
    co_return resultat;
}

// Turns HTTP client failures into "reseau" and hands an answer of whatever status to _traiter.
// Exceptions other than ErreurHttp pass through unchanged.
QCoro::Task<Json> OrdApi::_envoyer(Requete requete, std::chrono::milliseconds delai,
                                   bool pharmacie) {
    socle::OptionsHttp options;
    options.entetes = std::move(requete.entetes);
    options.delaiReglement = delai;
    // Still empty after the try block when the exchange failed, which is what the test below
    // relies on.
    std::optional<socle::ReponseHttp> reponse;
    try {
        socle::ClientHttp& client = socle::ClientHttp::instance();
        if (requete.methode == "POST") {
            socle::ReponseHttp recue =
                co_await client.post(requete.url, std::move(requete.corps),
                                     std::move(requete.typeContenu), std::move(options));
            reponse = std::move(recue);
        } else {
            socle::ReponseHttp recue = co_await client.get(requete.url, std::move(options));
            reponse = std::move(recue);
        }
    } catch (const socle::ErreurHttp&) {
        // Whatever kept the answer away (refused, TLS, too large, too slow) is "reseau".
    }
    if (!reponse)
        throw erreurReseau();
    Json resultat = co_await _traiter(std::move(*reponse), pharmacie);
    co_return resultat;
}

// An answer passes if it is JSON, is an object and has "ok" set to true; the HTTP status does not
// decide, and is just carried in the error. Otherwise the caller gets an OrdErreur, so the
// operations built on _get and _post need no success test of their own.
QCoro::Task<Json> OrdApi::_traiter(socle::ReponseHttp reponse, bool pharmacie) {
    Json valeur;
    try {
        valeur = json_utils::decodeJsonResponse(reponse);
    } catch (const json_utils::ErreurFormat&) {
        throw OrdErreur(u"reponse_invalide"_s, reponse.statut);
    }
    if (!valeur.is_object())
        throw OrdErreur(u"reponse_invalide"_s, reponse.statut);

    // Just the boolean true counts: "ok": 1 or "ok": "true" is handled as an error, like a missing
    // member.
    const auto ok = valeur.find("ok");
    if (ok != valeur.end() && ok->is_boolean() && ok->get<bool>())
        co_return valeur;

    const QString code = lecture_ord::texteOuRien(valeur, "erreur").value_or(u"inconnue"_s);
    // The service no longer accepts the token, so the matching session is erased before the error
    // is thrown. A pharmacy request leaves the doctor's session alone, and the reverse.
    if (code == "non_connecte"_L1) {
        if (pharmacie)
            co_await PharmaSession::instance().effacer();
        else
            co_await OrdSession::instance().effacer();
    }
    // Read out before valeur is moved into the error, which takes the whole envelope with it.
    std::optional<QString> champ = lecture_ord::texteOuRien(valeur, "champ");
    throw OrdErreur(code, reponse.statut, std::move(champ), std::move(valeur));
}

namespace {

// The signed-in doctor's id: the published account's, else that of the profile kept offline
// for the token held (a run started without network). None when neither is known.
QCoro::Task<std::optional<std::int64_t>> medecinDeLaSession() {
    if (const OrdSession::PtrCompte medecin = OrdSession::instance().medecin().valeur())
        co_return medecin->id();
    const std::optional<Medecin> copie = co_await OrdApi::profilHorsLigne();
    if (copie)
        co_return copie->id();
    co_return std::nullopt;
}

// What an image request gives when the session it was made under has ended meanwhile: its
// answer is the other session's and is dropped, as if none had come.
void exigerMemeSession(const std::optional<QString>& jeton) {
    // Two empty tokens compare equal, so a request made without a session passes as long as none
    // has been opened since.
    if (OrdSession::instance().jeton() != jeton)
        throw erreurReseau();
}

} // namespace

// The token is compared when this is called, not when the map is used. After a wait that may
// change the session, call it again rather than keep the earlier reference.
std::map<QString, std::optional<QByteArray>>& OrdApi::cacheImages() {
    // The map belongs to the session it was filled under: once another token is held
    // (another sign-in, or none after the session ended) it starts empty again.
    static std::optional<QString> jetonDesImages;
    static std::map<QString, std::optional<QByteArray>> images;
    const std::optional<QString>& jeton = OrdSession::instance().jeton();
    if (jeton != jetonDesImages) {
        images.clear();
        jetonDesImages = jeton;
    }
    return images;
}

// Gives the image's bytes, or nothing when the service has none. The session can change during a
// wait, so the starting token is checked again after the doctor lookup, the request and the
// offline read, before their results are used.
QCoro::Task<std::optional<QByteArray>> OrdApi::image(QString type) {
    OrdSession& session = OrdSession::instance();
    co_await session.charger();
    const std::optional<QString> jeton = session.jeton();
    // The offline copies are kept under the doctor's id; without a known doctor nothing is
    // kept, and nothing kept is read.
    const std::optional<std::int64_t> medecin = co_await medecinDeLaSession();
    exigerMemeSession(jeton);
    // The key stays empty without a known doctor; the read and both writes below are guarded by
    // medecin, so that empty key is not used.
    const QString cle = medecin ? OrdLocales::cleImage(*medecin, type) : QString();

    socle::OptionsHttp options;
    // No wait separates the check above from this line, so the headers carry the same token that
    // later checks compare with.
    options.entetes = _entetes(false, false);
    options.delaiReglement = delaiRequete();
    std::optional<socle::ReponseHttp> reponse;
    try {
        socle::ReponseHttp recue = co_await socle::ClientHttp::instance().get(
            _url(u"fichiers.php?type="_s + type), std::move(options));
        reponse = std::move(recue);
    } catch (const socle::ErreurHttp&) {
        // Answered from the offline copy below.
    }
    exigerMemeSession(jeton);

    if (!reponse) {
        if (!medecin)
            throw erreurReseau();
        std::optional<QByteArray> copie;
        // An unreadable copy is logged and then treated like a missing one: the caller sees the
        // network error that led here.
        try {
            copie = co_await OrdLocales::lireCache(cle);
        } catch (...) {
            journal_ordonnances::journaliserEchec("Lecture de l'image gardée",
                                                  std::current_exception());
        }
        exigerMemeSession(jeton);
        if (!copie)
            throw erreurReseau();
        // An empty entry is the mark left by an earlier 404, so offline it gives "no image"
        // instead of a network error.
        if (copie->isEmpty())
            co_return std::nullopt;
        co_return std::move(*copie);
    }

    // Absence is a normal answer, kept as an empty entry so that it is also known offline.
    if (reponse->statut == 404) {
        if (medecin)
            socle::sansAttendre(OrdLocales::ecrireCache(cle, QByteArray()), "Image absente gardée");
        co_return std::nullopt;
    }
    if (reponse->statut != 200) {
        // Throws the service's error; a success envelope is no image, and nothing is kept.
        (void)co_await _traiter(std::move(*reponse), false);
        co_return std::nullopt;
    }
    if (medecin)
        socle::sansAttendre(OrdLocales::ecrireCache(cle, reponse->corps), "Image gardée");
    co_return std::move(reponse->corps);
}

// The answer must hold an "appareil" object; without it the call throws ErreurTypeOrd, even though
// the service reported success.
QCoro::Task<Json> OrdApi::enregistrerAppareil(QString nom, QString clePublique) {
    Json corps = Json::object();
    corps["action"] = "enregistrer";
    corps["nom"] = lecture_ord::json(nom);
    corps["cle_publique"] = lecture_ord::json(clePublique);
    const Json reponse = co_await _post(u"appareils.php"_s, std::move(corps));
    const Json* appareil = lecture_ord::objetOuRien(reponse, "appareil");
    if (appareil == nullptr)
        throw lecture_ord::ErreurTypeOrd("appareil");
    co_return *appareil;
}

QCoro::Task<Json> OrdApi::clesAppareils() {
    Json reponse = co_await _get(u"cles_appareils.php"_s);
    co_return reponse;
}

QCoro::Task<Json> OrdApi::messages() {
    Json reponse = co_await _get(u"messages.php"_s);
    co_return reponse;
}

// --- The doctor's operations

namespace {

// The device label every sign-in and registration sends.
constexpr char appareil[] = "Sorvane windows";

// The SHA-256 of the token, in hexadecimal: what binds the cached profile to its session
// without keeping the token itself in the offline store.
QByteArray empreinteJeton(const std::optional<QString>& jeton) {
    // No token gives an empty fingerprint, which profilHorsLigne refuses before comparing; a token
    // gives 64 hexadecimal characters.
    if (!jeton)
        return {};
    return QCryptographicHash::hash(jeton->toUtf8(), QCryptographicHash::Sha256).toHex();
}

// The offline copies of the profile still being written.
int& copiesEnCours() {
    static int nombre = 0;
    return nombre;
}

// Keeps the profile for working offline, bound to the token it came with, and lets go of
// the images another doctor left on this PC. The binding is emptied first, so that a write
// cut short never pairs one doctor's profile with another's token.
QCoro::Task<void> ecrireProfil(QByteArray profil, QByteArray empreinte, std::int64_t medecinId) {
    ++copiesEnCours();
    // Lowers the count on every way out, a failed write included, so that _copiesProfilEnCours
    // comes back to zero.
    const auto fin = qScopeGuard([] { --copiesEnCours(); });
    const QString cleJeton = u"profil_jeton"_s;
    // The order matters: empty the binding, write the profile, then bind it. If the run stops
    // after the profile is written, "profil_jeton" is still empty, so profilHorsLigne returns
    // nothing rather than a profile of uncertain owner.
    auto delier = OrdLocales::ecrireCache(cleJeton, QByteArray());
    co_await delier;
    auto ecrire = OrdLocales::ecrireCache(u"profil"_s, std::move(profil));
    co_await ecrire;
    auto lier = OrdLocales::ecrireCache(cleJeton, std::move(empreinte));
    co_await lier;
    auto images = OrdLocales::garderImagesDe(medecinId);
    co_await images;
}

// Started without waiting; a failure is logged.
void garderProfil(const Json& objet, const Medecin& medecin, const std::optional<QString>& jeton) {
    // Stores the object as received, so that Medecin::fromJson can read it again later. Invalid
    // UTF-8 is replaced instead of throwing, because keeping a copy must not fail an operation the
    // service has already accepted.
    QByteArray texte =
        QByteArray::fromStdString(objet.dump(-1, ' ', false, Json::error_handler_t::replace));
    QByteArray empreinte = empreinteJeton(jeton);
    socle::sansAttendre(ecrireProfil(std::move(texte), std::move(empreinte), medecin.id()),
                        "Copie hors ligne du profil");
}

// A copy of the form's map with the device label set; the caller's map stays as it was.
Json avecAppareil(const Json& champs) {
    // A null or otherwise non-object form becomes an empty object, and the label replaces an
    // "appareil" the form may already hold.
    Json corps = champs.is_object() ? champs : Json::object();
    corps["appareil"] = appareil;
    return corps;
}

// The list "appareils", every element an object.
std::vector<Json> appareilsStricts(const Json& reponse) {
    const Json* liste = lecture_ord::listeOuRien(reponse, "appareils");
    if (liste == nullptr)
        throw lecture_ord::ErreurTypeOrd("appareils");
    std::vector<Json> appareils;
    appareils.reserve(liste->size());
    for (const Json& element : *liste) {
        // One bad element refuses the whole list, so that the caller does not take a shortened
        // list for the full one.
        if (!element.is_object())
            throw lecture_ord::ErreurTypeOrd("appareils");
        appareils.push_back(element);
    }
    return appareils;
}

// The doctor's local clean-up after sign-out or deletion: the session, the draft, the
// images of the PDF and the cached profile and images. Each step is logged on failure and
// the others still run.
QCoro::Task<void> effacerLocal(bool cache) {
    try {
        co_await OrdSession::instance().effacer();
    } catch (...) {
        journal_ordonnances::journaliserEchec("Fin de la session", std::current_exception());
    }
    try {
        co_await OrdBrouillon::instance().vider();
    } catch (...) {
        journal_ordonnances::journaliserEchec("Effacement du brouillon", std::current_exception());
    }
    // A new token would empty the map anyway; this also covers a failed session step, after which
    // the old token may still be held.
    OrdApi::cacheImages().clear();
    // With cache false the offline store is left to the caller: supprimerCompte then removes the
    // rows of the one doctor it knows.
    if (!cache)
        co_return;
    try {
        co_await OrdLocales::viderCache();
    } catch (...) {
        journal_ordonnances::journaliserEchec("Effacement de la copie hors ligne",
                                              std::current_exception());
    }
}

} // namespace

// The reference points inside reponse, so the caller must keep that answer alive while using it.
const Json& OrdApi::_objet(const Json& reponse, const char* cle) {
    const Json* objet = lecture_ord::objetOuRien(reponse, cle);
    if (objet == nullptr)
        throw lecture_ord::ErreurTypeOrd(cle);
    return *objet;
}

QString OrdApi::_jeton(const Json& reponse) {
    const Json* jeton = lecture_ord::membre(reponse, "jeton");
    if (jeton == nullptr || !jeton->is_string())
        throw lecture_ord::ErreurTypeOrd("jeton");
    return QString::fromStdString(jeton->get<std::string>());
}

int OrdApi::_copiesProfilEnCours() {
    return copiesEnCours();
}

// Lenient on purpose of paging: a missing or non-boolean "suivante" reads as the last page, not as
// an error.
bool OrdApi::_suivante(const Json& reponse) {
    const Json* suivante = lecture_ord::membre(reponse, "suivante");
    return suivante != nullptr && suivante->is_boolean() && suivante->get<bool>();
}

Medecin OrdApi::_profil(const Json& reponse) {
    const Json& objet = _objet(reponse, "medecin");
    // Parsed before publishing, so a profile that cannot be read throws here and leaves the
    // published account and the offline copy untouched.
    Medecin medecin = Medecin::fromJson(objet);
    OrdSession::instance().publier(std::make_shared<const Medecin>(medecin));
    garderProfil(objet, medecin, OrdSession::instance().jeton());
    return medecin;
}

Ordonnance OrdApi::_ordonnance(const Json& reponse) {
    return Ordonnance::fromJson(_objet(reponse, "ordonnance"));
}

std::vector<ModeleOrdonnance> OrdApi::_modeles(const Json& reponse) {
    return lecture_ord::liste<ModeleOrdonnance>(reponse, "modeles", [](const Json& element) {
        return ModeleOrdonnance::fromJson(element);
    });
}

// Takes the answer by value because objet points into it and is still needed after the wait.
// Doctor and token are both read before anything changes, so a malformed answer leaves the current
// session as it was.
QCoro::Task<Medecin> OrdApi::_ouvrirSession(Json reponse) {
    const Json& objet = _objet(reponse, "medecin");
    Medecin medecin = Medecin::fromJson(objet);
    const QString jeton = _jeton(reponse);
    cacheImages().clear();
    auto ouverture = OrdSession::instance().ouvrir(jeton, std::make_shared<const Medecin>(medecin));
    co_await ouverture;
    // Uses the token from this answer, not the one OrdSession holds after the wait, so the copy is
    // bound to the session it came with.
    garderProfil(objet, medecin, jeton);
    co_return medecin;
}

// A refusal is thrown while waiting for the request, before _ouvrirSession, so it opens no
// session.
QCoro::Task<Medecin> OrdApi::connexion(QString email, QString motDePasse) {
    Json corps = Json::object();
    corps["email"] = lecture_ord::json(email);
    corps["mot_de_passe"] = lecture_ord::json(motDePasse);
    corps["appareil"] = appareil;
    auto requete = _post(u"connexion.php"_s, std::move(corps));
    Json reponse = co_await requete;
    auto ouverture = _ouvrirSession(std::move(reponse));
    Medecin medecin = co_await ouverture;
    co_return medecin;
}

QCoro::Task<Medecin> OrdApi::inscription(Json champs) {
    Json corps = avecAppareil(champs);
    auto requete = _post(u"inscription.php"_s, std::move(corps));
    Json reponse = co_await requete;
    auto ouverture = _ouvrirSession(std::move(reponse));
    Medecin medecin = co_await ouverture;
    co_return medecin;
}

QCoro::Task<Json> OrdApi::motDePasseOublie(QString email, bool pharmacie) {
    Json corps = Json::object();
    corps["email"] = lecture_ord::json(email);
    corps["role"] = pharmacie ? "pharmacie" : "medecin";
    // The role tells the service whose password it is; the request itself always goes with
    // the doctor's headers, like every other operation of this class.
    auto requete = _post(u"mdp_oublie.php"_s, std::move(corps));
    Json reponse = co_await requete;
    co_return reponse;
}

QCoro::Task<void> OrdApi::deconnexion() {
    // The request comes before the local clean-up because it needs the token that the clean-up
    // erases.
    try {
        auto requete = _post(u"deconnexion.php"_s, Json::object());
        (void)co_await requete;
    } catch (...) {
        // Signing out never fails: the local session ends whatever the service says.
        journal_ordonnances::journaliserEchec("Déconnexion du médecin", std::current_exception());
    }
    co_await effacerLocal(true);
}

QCoro::Task<Medecin> OrdApi::profil() {
    auto requete = _get(u"profil.php"_s);
    const Json reponse = co_await requete;
    co_return _profil(reponse);
}

// Gives the kept profile if its fingerprint matches the token held. A missing, foreign or
// unreadable copy gives nothing, and exceptions are logged here, so callers need no handler for
// them.
QCoro::Task<std::optional<Medecin>> OrdApi::profilHorsLigne() {
    try {
        co_await OrdSession::instance().charger();
        const QByteArray attendue = empreinteJeton(OrdSession::instance().jeton());
        // Stopping here also means that an emptied binding cannot match: what is compared below is
        // not empty.
        if (attendue.isEmpty())
            co_return std::nullopt;
        auto lectureEmpreinte = OrdLocales::lireCache(u"profil_jeton"_s);
        const std::optional<QByteArray> empreinte = co_await lectureEmpreinte;
        if (!empreinte || *empreinte != attendue)
            co_return std::nullopt;
        auto lectureProfil = OrdLocales::lireCache(u"profil"_s);
        const std::optional<QByteArray> texte = co_await lectureProfil;
        if (!texte)
            co_return std::nullopt;
        // With exceptions switched off, a broken text parses to a discarded value, which the
        // object test below rejects.
        const Json objet = Json::parse(texte->toStdString(), nullptr, false);
        if (!objet.is_object())
            co_return std::nullopt;
        co_return Medecin::fromJson(objet);
    } catch (...) {
        journal_ordonnances::journaliserEchec("Lecture du profil hors ligne",
                                              std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<Medecin> OrdApi::accepterConditions() {
    // The nested braces make an object with one member, {"action": "accepter_conditions"}, not an
    // array.
    auto requete = _post(u"profil.php"_s, Json{{"action", "accepter_conditions"}});
    const Json reponse = co_await requete;
    co_return _profil(reponse);
}

// The map is sent as given: no action or device label is added, so the caller supplies whatever
// the service expects.
QCoro::Task<Medecin> OrdApi::modifierProfil(Json champs) {
    auto requete = _post(u"profil.php"_s, std::move(champs));
    const Json reponse = co_await requete;
    co_return _profil(reponse);
}

// Returns the service's envelope as it is; the session and its token are not touched on success.
QCoro::Task<Json> OrdApi::changerMotDePasse(QString actuel, QString nouveau) {
    Json corps = Json::object();
    corps["action"] = "changer_mdp";
    corps["mot_de_passe"] = lecture_ord::json(actuel);
    corps["nouveau_mot_de_passe"] = lecture_ord::json(nouveau);
    auto requete = _post(u"profil.php"_s, std::move(corps));
    Json reponse = co_await requete;
    co_return reponse;
}

QCoro::Task<Json> OrdApi::renvoyerConfirmation() {
    auto requete = _post(u"profil.php"_s, Json{{"action", "renvoyer_confirmation"}});
    Json reponse = co_await requete;
    co_return reponse;
}

QCoro::Task<void> OrdApi::supprimerCompte(QString motDePasse) {
    // The account that goes: the published one, else the one whose profile was kept for this
    // token. Its PC identity (the signing seed with it) and its offline rows go with it even
    // while the account is not published again; with no account known at all, an identity
    // on this PC may be another doctor's and stays.
    const std::optional<std::int64_t> medecinId = co_await medecinDeLaSession();

    Json corps = Json::object();
    corps["action"] = "supprimer_compte";
    corps["mot_de_passe"] = lecture_ord::json(motDePasse);
    // An error up to this point reaches the caller, and the clean-up below does not run for an
    // account that may still exist.
    auto requete = _post(u"profil.php"_s, std::move(corps));
    (void)co_await requete;

    // The service has deleted the account: from here on every step runs, a failing one is
    // logged, and the caller sees the deletion succeed.
    co_await effacerLocal(!medecinId);
    // With no known doctor the whole offline cache has just been emptied, and there is no id by
    // which to select an identity or rows.
    if (!medecinId)
        co_return;
    try {
        // The PC holds an identity that may belong to someone else, so it is forgotten only when
        // it is found under this doctor's id.
        const std::optional<PosteInfo> poste = co_await PosteHorsLigne::duMedecin(*medecinId);
        if (poste)
            co_await PosteHorsLigne::oublier();
    } catch (...) {
        journal_ordonnances::journaliserEchec("Oubli de l'identité du poste",
                                              std::current_exception());
    }
    // A separate try block, so that the rows are removed even if forgetting the identity failed.
    try {
        co_await OrdLocales::oublierMedecin(*medecinId);
    } catch (...) {
        journal_ordonnances::journaliserEchec("Oubli des ordonnances hors ligne",
                                              std::current_exception());
    }
}

QCoro::Task<Medecin> OrdApi::envoyerFichier(QString type, QByteArray octets, QString nomFichier) {
    auto requete = _envoyerFichier(u"fichiers.php"_s, std::move(type), std::move(octets),
                                   std::move(nomFichier));
    const Json reponse = co_await requete;
    // Cleared once the service has accepted the file, since the images held may now be outdated; a
    // failed upload leaves them in place.
    cacheImages().clear();
    co_return _profil(reponse);
}

QCoro::Task<Medecin> OrdApi::supprimerImage(QString type) {
    Json corps = Json::object();
    corps["action"] = "supprimer";
    corps["type"] = lecture_ord::json(type);
    auto requete = _post(u"fichiers.php"_s, std::move(corps));
    const Json reponse = co_await requete;
    cacheImages().clear();
    co_return _profil(reponse);
}

// Unlike supprimerImage, leaves the image map as it is and just refreshes the profile.
QCoro::Task<Medecin> OrdApi::supprimerDocument(std::int64_t id) {
    Json corps = Json::object();
    corps["action"] = "supprimer_document";
    corps["id"] = id;
    auto requete = _post(u"fichiers.php"_s, std::move(corps));
    const Json reponse = co_await requete;
    co_return _profil(reponse);
}

// Sends the draft unchanged and leaves the one held by OrdBrouillon alone, so a failed issue loses
// nothing.
QCoro::Task<Ordonnance> OrdApi::emettre(Json brouillon) {
    auto requete = _post(u"creer.php"_s, std::move(brouillon));
    const Json reponse = co_await requete;
    co_return _ordonnance(reponse);
}

QCoro::Task<Ordonnance> OrdApi::ordonnance(QString code) {
    // Encoding keeps the code within its parameter: "A&B" goes out as "A%26B" instead of starting
    // a second one.
    const QString chemin = u"detail.php?id="_s + encoderRequete(code);
    auto requete = _get(chemin);
    const Json reponse = co_await requete;
    co_return _ordonnance(reponse);
}

// Without a PIN the code goes in the address of a GET; with one, both go in the body of a POST,
// which keeps the PIN out of the URL. The two answers are read alike.
QCoro::Task<Ordonnance> OrdApi::verifier(QString code, std::optional<QString> pin) {
    if (!pin) {
        const QString chemin = u"verifier.php?id="_s + encoderRequete(code);
        auto requete = _get(chemin);
        const Json reponse = co_await requete;
        co_return _ordonnance(reponse);
    }
    Json corps = Json::object();
    corps["id"] = lecture_ord::json(code);
    corps["pin"] = lecture_ord::json(*pin);
    auto requete = _post(u"verifier.php"_s, std::move(corps));
    const Json reponse = co_await requete;
    co_return _ordonnance(reponse);
}

QCoro::Task<Ordonnance> OrdApi::annuler(QString code, QString motif) {
    Json corps = Json::object();
    corps["id"] = lecture_ord::json(code);
    corps["motif"] = lecture_ord::json(motif);
    auto requete = _post(u"annuler.php"_s, std::move(corps));
    const Json reponse = co_await requete;
    co_return _ordonnance(reponse);
}

// Gives the rows of one page and whether another follows. The page number is sent as received,
// without a range check.
QCoro::Task<std::pair<std::vector<OrdonnanceResume>, bool>>
OrdApi::mesOrdonnances(int page, QString recherche) {
    QString chemin = u"liste.php?page="_s + QString::number(page);
    // A blank search is left out, giving the unfiltered list; " amox 500 " is trimmed and adds
    // "&q=amox+500".
    const QString texte = recherche.trimmed();
    if (!texte.isEmpty())
        chemin += u"&q="_s + encoderRequete(texte);
    auto requete = _get(chemin);
    const Json reponse = co_await requete;
    std::vector<OrdonnanceResume> lignes =
        lecture_ord::liste<OrdonnanceResume>(reponse, "ordonnances", [](const Json& element) {
            return OrdonnanceResume::fromJson(element);
        });
    co_return std::pair(std::move(lignes), _suivante(reponse));
}

QCoro::Task<std::vector<ModeleOrdonnance>> OrdApi::modeles() {
    auto requete = _get(u"modeles.php"_s);
    const Json reponse = co_await requete;
    co_return _modeles(reponse);
}

QCoro::Task<std::vector<ModeleOrdonnance>> OrdApi::enregistrerModele(QString nom, Json lignes) {
    Json corps = Json::object();
    corps["action"] = "enregistrer";
    corps["nom"] = lecture_ord::json(nom);
    // Null stands for no lines and is sent as an empty array, so that the member keeps its list
    // type.
    corps["lignes"] = lignes.is_null() ? Json::array() : std::move(lignes);
    auto requete = _post(u"modeles.php"_s, std::move(corps));
    const Json reponse = co_await requete;
    co_return _modeles(reponse);
}

QCoro::Task<std::vector<ModeleOrdonnance>> OrdApi::supprimerModele(std::int64_t id) {
    Json corps = Json::object();
    corps["action"] = "supprimer";
    corps["id"] = id;
    auto requete = _post(u"modeles.php"_s, std::move(corps));
    const Json reponse = co_await requete;
    co_return _modeles(reponse);
}

QCoro::Task<std::vector<Json>> OrdApi::appareils() {
    auto requete = _get(u"appareils.php"_s);
    const Json reponse = co_await requete;
    co_return appareilsStricts(reponse);
}

// The list returned is the one in the service's reply, so no second call to appareils() is needed
// after a revocation.
QCoro::Task<std::vector<Json>> OrdApi::revoquerAppareil(std::int64_t id) {
    Json corps = Json::object();
    corps["action"] = "revoquer";
    corps["id"] = id;
    auto requete = _post(u"appareils.php"_s, std::move(corps));
    const Json reponse = co_await requete;
    co_return appareilsStricts(reponse);
}

// Returns the "resultats" list alone, and throws ErreurTypeOrd if it is missing. Its elements are
// not checked here, unlike those of appareils(), so the caller must test each before reading it.
QCoro::Task<Json> OrdApi::synchroniser(std::int64_t appareilId, Json ordonnances) {
    Json corps = Json::object();
    corps["appareil_id"] = appareilId;
    corps["ordonnances"] = ordonnances.is_null() ? Json::array() : std::move(ordonnances);
    auto requete = _post(u"synchroniser.php"_s, std::move(corps));
    const Json reponse = co_await requete;
    const Json* resultats = lecture_ord::listeOuRien(reponse, "resultats");
    if (resultats == nullptr)
        throw lecture_ord::ErreurTypeOrd("resultats");
    co_return *resultats;
}

// Hands over the whole envelope, "ok" included, for the caller to pick its settings from.
QCoro::Task<Json> OrdApi::config() {
    auto requete = _get(u"config.php"_s);
    Json reponse = co_await requete;
    co_return reponse;
}
