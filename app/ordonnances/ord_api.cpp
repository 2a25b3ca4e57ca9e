/*
 * Builds each request to the prescription service, sends it through the shared HTTP client, and
 * turns the answer into a JSON object or an `OrdErreur`. `_get`, `_post` and `_envoyerFichier`
 * prepare a `Requete`; `_envoyer` sends it and maps transport failures to "reseau"; `_traiter`
 * checks the envelope and clears the session the service no longer recognises. The `pharmacie`
 * flag has to travel through that whole chain, because it chooses both the token sent and the
 * session cleared. `image` takes its own path, since its answer is raw bytes with an offline copy
 * behind them. The time limits and the image map are function-local statics shared by the whole
 * process.
 */
#include "ordonnances/ord_api.h"

#include "constantes.h"
#include "helpers/json_utils.h"
#include "ordonnances/journal_ordonnances.h"
#include "ordonnances/lecture_ord.h"
#include "ordonnances/ord_erreur.h"
#include "ordonnances/ord_locales.h"
#include "ordonnances/ord_session.h"
#include "ordonnances/pharma_session.h"
#include "socle/sans_attendre.h"

#include <sodium.h>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// Limits for ordinary requests and for file uploads, which get six times longer: 120 s against 20
// s.
constexpr std::chrono::milliseconds delaiRequeteNormal = 20s;
constexpr std::chrono::milliseconds delaiEnvoiNormal = 120s;

struct Delais {
    std::chrono::milliseconds requete = delaiRequeteNormal;
    std::chrono::milliseconds envoi = delaiEnvoiNormal;
};

// Mutable and process-wide: a change applies to requests prepared afterwards, since each one reads
// its limit when it is sent.
Delais& delais() {
    static Delais valeurs;
    return valeurs;
}

OrdErreur erreurReseau() {
    return OrdErreur(u"reseau"_s);
}

// A file name as a quoted multipart parameter: the quote and line breaks percent-encoded,
// so that the name cannot end the header.
QByteArray nomFichierMultipart(const QString& nom) {
    QByteArray octets = nom.toUtf8();
    octets.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return octets;
}

// A fresh random boundary for each upload, so that the file's bytes cannot realistically contain
// it. The 16 random bytes become 32 hex digits after an 11-character prefix, 43 characters in all,
// below the 70 that multipart allows.
QByteArray nouvelleFrontiere() {
    // sodium_init may be called repeatedly: it returns 1 when already initialised, and only a
    // negative value means failure.
    if (sodium_init() < 0)
        throw std::runtime_error("source d'aléa indisponible");
    unsigned char octets[16];
    randombytes_buf(octets, sizeof octets);
    return "----sorvane" + QByteArray(reinterpret_cast<const char*>(octets), sizeof octets).toHex();
}

} // namespace

// Resolves `chemin` by the URL rules for relative references: with a base path of "/a/",
// "messages.php" gives "/a/messages.php". A path starting with "/" would replace the base path
// instead of extending it.
QUrl OrdApi::_url(const QString& chemin) {
    return constantes::urlOrdonnancesAPI().resolved(QUrl(chemin));
}

// `json` is set by `_post` only; an upload leaves it false because its content type carries the
// boundary and travels in `typeContenu`.
OrdApi::Entetes OrdApi::_entetes(bool json, bool pharmacie) {
    Entetes entetes;
    if (json)
        entetes.append(std::pair(QByteArray("Content-Type"), QByteArray("application/json")));
    const std::optional<QString>& jeton =
        pharmacie ? PharmaSession::instance().jeton() : OrdSession::instance().jeton();
    // With no token the request still goes out, without the header, which is what calls made
    // before sign-in need.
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

// An absent value restores the normal limit rather than keeping the current one, so calling this
// with two empty optionals undoes an earlier change.
void OrdApi::_definirDelaisPourTests(std::optional<std::chrono::milliseconds> requete,
                                     std::optional<std::chrono::milliseconds> envoi) {
    delais().requete = requete.value_or(delaiRequeteNormal);
    delais().envoi = envoi.value_or(delaiEnvoiNormal);
}

// Encodes as HTML forms do, byte by byte over the UTF-8 text: "é a" is the bytes C3 A9 20 61 and
// gives "%C3%A9+a". Encode a value alone, not a whole query, since "&" and "=" are escaped too.
QString OrdApi::encoderRequete(const QString& valeur) {
    static constexpr char chiffres[] = "0123456789ABCDEF";
    QString sortie;
    const QByteArray octets = valeur.toUtf8();
    // Worst case: each byte becomes three characters.
    sortie.reserve(octets.size() * 3);
    for (const char c : octets) {
        // Unsigned, because a plain char may be negative from 0x80 up and the shift below would
        // then give an index outside `chiffres`.
        const auto octet = static_cast<unsigned char>(c);
        if ((octet >= 'a' && octet <= 'z') || (octet >= 'A' && octet <= 'Z') ||
            (octet >= '0' && octet <= '9') || octet == '*' || octet == '-' || octet == '.' ||
            octet == '_') {
            sortie += QLatin1Char(c);
        } else if (octet == ' ') {
            sortie += u'+';
        } else {
            sortie += u'%';
            // High half first, then low half: 0xC3 gives 'C', then '3'.
            sortie += QLatin1Char(chiffres[octet >> 4]);
            sortie += QLatin1Char(chiffres[octet & 0x0F]);
        }
    }
    return sortie;
}

// The parameters are taken by value because a coroutine can outlive the caller's arguments; the
// same holds for the other coroutines here.
QCoro::Task<Json> OrdApi::_get(QString chemin, bool pharmacie) {
    Requete requete{"GET", _url(chemin), _entetes(false, pharmacie), {}, {}};
    Json resultat = co_await _envoyer(std::move(requete), delaiRequete(), pharmacie);
    co_return resultat;
}

QCoro::Task<Json> OrdApi::_post(QString chemin, Json corps, bool pharmacie) {
    Requete requete{"POST",
                    _url(chemin),
                    _entetes(true, pharmacie),
                    QByteArray::fromStdString(corps.dump()),
                    {}};
    Json resultat = co_await _envoyer(std::move(requete), delaiRequete(), pharmacie);
    co_return resultat;
}

// Sends two parts, "type" then "fichier", under the longer upload limit. The file is always
// declared as plain bytes, whatever its name says.
QCoro::Task<Json> OrdApi::_envoyerFichier(QString chemin, QString type, QByteArray octets,
                                          QString nomFichier, bool pharmacie) {
    const QByteArray frontiere = nouvelleFrontiere();
    QByteArray corps;
    // The extra 512 bytes leave room for the boundaries and part headers, so that a large file is
    // normally copied only once.
    corps.reserve(octets.size() + 512);
    corps += "--" + frontiere + "\r\n";
    corps += "Content-Disposition: form-data; name=\"type\"\r\n\r\n";
    corps += type.toUtf8() + "\r\n";
    corps += "--" + frontiere + "\r\n";
    corps += "Content-Disposition: form-data; name=\"fichier\"; filename=\"" +
             nomFichierMultipart(nomFichier) + "\"\r\n";
    corps += "Content-Type: application/octet-stream\r\n\r\n";
    corps += octets;
    // The line break before the boundary belongs to the delimiter, not to the file; the trailing
    // "--" closes the body.
    corps += "\r\n--" + frontiere + "--\r\n";

    Requete requete{"POST", _url(chemin), _entetes(false, pharmacie), std::move(corps),
                    "multipart/form-data; boundary=" + frontiere};
    Json resultat = co_await _envoyer(std::move(requete), delaiEnvoi(), pharmacie);
    co_return resultat;
}

// Any method other than "POST" goes out as a GET, and its body is then ignored.
QCoro::Task<Json> OrdApi::_envoyer(Requete requete, std::chrono::milliseconds delai,
                                   bool pharmacie) {
    socle::OptionsHttp options;
    options.entetes = std::move(requete.entetes);
    options.delaiReglement = delai;
    // Filled only when an answer arrived, whatever its status. The failure is raised after the try
    // block, from this being empty.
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

// Success needs an object whose "ok" is the boolean true: {"ok":1} or a missing "ok" counts as a
// failure. The HTTP status does not decide, it is only carried in the error. On success the whole
// envelope is returned, "ok" included.
QCoro::Task<Json> OrdApi::_traiter(socle::ReponseHttp reponse, bool pharmacie) {
    Json valeur;
    try {
        valeur = json_utils::decodeJsonResponse(reponse);
    } catch (const json_utils::ErreurFormat&) {
        throw OrdErreur(u"reponse_invalide"_s, reponse.statut);
    }
    if (!valeur.is_object())
        throw OrdErreur(u"reponse_invalide"_s, reponse.statut);

    const auto ok = valeur.find("ok");
    if (ok != valeur.end() && ok->is_boolean() && ok->get<bool>())
        co_return valeur;

    const QString code = lecture_ord::texteOuRien(valeur, "erreur").value_or(u"inconnue"_s);
    // The session is cleared before the error is thrown, so a caller that catches it already finds
    // the user signed out. Only the side that made the request is affected.
    if (code == "non_connecte"_L1) {
        if (pharmacie)
            co_await PharmaSession::instance().effacer();
        else
            co_await OrdSession::instance().effacer();
    }
    std::optional<QString> champ = lecture_ord::texteOuRien(valeur, "champ");
    // `valeur` goes along whole, so callers can read further details of the refusal; it must be
    // moved last, after "erreur" and "champ" have been read.
    throw OrdErreur(code, reponse.statut, std::move(champ), std::move(valeur));
}

// An entry can exist with no bytes, which differs from having no entry. `image` neither reads nor
// fills this map; it works with the stored copies of `OrdLocales`.
std::map<QString, std::optional<QByteArray>>& OrdApi::cacheImages() {
    static std::map<QString, std::optional<QByteArray>> images;
    return images;
}

// Returns the bytes, or nothing when the service has no such image. Without a network answer it
// falls back on the stored copy, where empty bytes mean "known to be absent", and throws "reseau"
// if there is no copy at all.
QCoro::Task<std::optional<QByteArray>> OrdApi::image(QString type) {
    const QString cle = u"image_"_s + type;
    socle::OptionsHttp options;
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

    if (!reponse) {
        std::optional<QByteArray> copie;
        // A failed read of the copy is logged and then treated as no copy, so the caller sees the
        // network error rather than a storage one.
        try {
            copie = co_await OrdLocales::lireCache(cle);
        } catch (...) {
            journal_ordonnances::journaliserEchec("Lecture de l'image gardée",
                                                  std::current_exception());
        }
        if (!copie)
            throw erreurReseau();
        if (copie->isEmpty())
            co_return std::nullopt;
        co_return std::move(*copie);
    }

    if (reponse->statut == 404) {
        // Remembers the absence as empty bytes, so that offline the answer is again "no image"
        // instead of an error. The write is not awaited and does not delay the result.
        socle::sansAttendre(OrdLocales::ecrireCache(cle, QByteArray()), "Image absente gardée");
        co_return std::nullopt;
    }
    if (reponse->statut != 200) {
        // Throws the service's error; a success envelope is no image, and nothing is kept.
        (void)co_await _traiter(std::move(*reponse), false);
        co_return std::nullopt;
    }
    socle::sansAttendre(OrdLocales::ecrireCache(cle, reponse->corps), "Image gardée");
    co_return std::move(reponse->corps);
}

// Returns only the "appareil" object of the answer, not the envelope; a success without that
// object throws `ErreurTypeOrd`.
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

// --- Operations still to build: each fails at once.
namespace {
// The functions below contain no co_await or co_return, so they are plain functions: the exception
// leaves the call itself, before any task exists. A caller must have the call, not just the await,
// inside its try block. The noreturn mark lets them omit a return value.
[[noreturn]] void aConstruire() {
    throw std::logic_error("operation not built yet");
}
} // namespace

Medecin OrdApi::_profil(const Json&) {
    aConstruire();
}
Ordonnance OrdApi::_ordonnance(const Json&) {
    aConstruire();
}
std::vector<ModeleOrdonnance> OrdApi::_modeles(const Json&) {
    aConstruire();
}
QCoro::Task<Medecin> OrdApi::connexion(QString, QString) {
    aConstruire();
}
QCoro::Task<Medecin> OrdApi::inscription(Json) {
    aConstruire();
}
QCoro::Task<OrdApi::Json> OrdApi::motDePasseOublie(QString, bool) {
    aConstruire();
}
QCoro::Task<void> OrdApi::deconnexion() {
    aConstruire();
}
QCoro::Task<Medecin> OrdApi::profil() {
    aConstruire();
}
QCoro::Task<std::optional<Medecin>> OrdApi::profilHorsLigne() {
    aConstruire();
}
QCoro::Task<Medecin> OrdApi::accepterConditions() {
    aConstruire();
}
QCoro::Task<Medecin> OrdApi::modifierProfil(Json) {
    aConstruire();
}
QCoro::Task<OrdApi::Json> OrdApi::changerMotDePasse(QString, QString) {
    aConstruire();
}
QCoro::Task<OrdApi::Json> OrdApi::renvoyerConfirmation() {
    aConstruire();
}
QCoro::Task<void> OrdApi::supprimerCompte(QString) {
    aConstruire();
}
QCoro::Task<Medecin> OrdApi::envoyerFichier(QString, QByteArray, QString) {
    aConstruire();
}
QCoro::Task<Medecin> OrdApi::supprimerImage(QString) {
    aConstruire();
}
QCoro::Task<Medecin> OrdApi::supprimerDocument(std::int64_t) {
    aConstruire();
}
QCoro::Task<Ordonnance> OrdApi::emettre(Json) {
    aConstruire();
}
QCoro::Task<Ordonnance> OrdApi::ordonnance(QString) {
    aConstruire();
}
QCoro::Task<Ordonnance> OrdApi::verifier(QString, std::optional<QString>) {
    aConstruire();
}
QCoro::Task<Ordonnance> OrdApi::annuler(QString, QString) {
    aConstruire();
}
QCoro::Task<std::pair<std::vector<OrdonnanceResume>, bool>> OrdApi::mesOrdonnances(int, QString) {
    aConstruire();
}
QCoro::Task<std::vector<ModeleOrdonnance>> OrdApi::modeles() {
    aConstruire();
}
QCoro::Task<std::vector<ModeleOrdonnance>> OrdApi::enregistrerModele(QString, Json) {
    aConstruire();
}
QCoro::Task<std::vector<ModeleOrdonnance>> OrdApi::supprimerModele(std::int64_t) {
    aConstruire();
}
QCoro::Task<std::vector<OrdApi::Json>> OrdApi::appareils() {
    aConstruire();
}
QCoro::Task<std::vector<OrdApi::Json>> OrdApi::revoquerAppareil(std::int64_t) {
    aConstruire();
}
QCoro::Task<OrdApi::Json> OrdApi::synchroniser(std::int64_t, Json) {
    aConstruire();
}
QCoro::Task<OrdApi::Json> OrdApi::config() {
    aConstruire();
}
