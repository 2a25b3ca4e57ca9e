/*
 * Creates, stores and uses the signing identity that ties this machine to one doctor. Registration
 * derives a key pair from a random seed, sends the public half to the service, then stores the
 * seed and the identity record as two separate entries. Signing reads the seed back on each call,
 * while the identity is kept in one process-wide state that readers observe. Reads and writes of
 * that state interleave at each co_await, so a generation counter decides whether a finished
 * reading may still publish.
 */
#include "donnees/ordonnances/hors_ligne/poste_hors_ligne.h"

#include "donnees/commun/json_utils.h"
#include "donnees/ordonnances/hors_ligne/cles_postes.h"
#include "donnees/ordonnances/journal_ordonnances.h"
#include "donnees/ordonnances/lecture_ord.h"
#include "donnees/ordonnances/medecin.h"
#include "donnees/ordonnances/ord_erreur.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "noyau/horloge.h"
#include "noyau/memo.h"
#include "noyau/sans_attendre.h"
#include "noyau/stockage_securise.h"

#include <array>
#include <memory>
#include <sodium.h>
#include <stdexcept>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Starting from qint64(30) makes the whole product 64-bit: 2,592,000,000 ms would overflow a
// 32-bit int.
constexpr qint64 trenteJoursMs = qint64(30) * 24 * 3600 * 1000;
constexpr std::size_t tailleGraine = crypto_sign_SEEDBYTES;
// Standard Base64 with padding of 32 bytes.
constexpr std::size_t tailleGraineBase64 = 44;

// The literal 44 holds only for a 32-byte seed: 32 bytes fill 11 groups of 3, the last one padded,
// and each group gives 4 characters.
static_assert(crypto_sign_SEEDBYTES == 32 && crypto_sign_PUBLICKEYBYTES == 32 &&
              crypto_sign_BYTES == 64);

QString entree(const char16_t* nom) {
    return QString::fromUtf16(nom);
}

// Can be called before each operation: sodium_init returns 1 when the library is already
// initialised, and only a negative result throws.
void exigerSodium() {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium indisponible");
}

// Secret bytes, wiped whatever way the scope is left.
template <std::size_t N> struct Secret {
    std::array<unsigned char, N> octets{};
    Secret() = default;
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    // A plain memset on a dying object may be optimised away; sodium_memzero is not. Copying is
    // deleted so that no second instance holds the bytes.
    ~Secret() { sodium_memzero(octets.data(), octets.size()); }
};

QString texteIso(const QDateTime& moment) {
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime maintenantUtc() {
    return socle::Horloge::maintenant().toUTC();
}

struct Etat {
    Observable<std::optional<PosteInfo>> poste;
    socle::Memo<bool> lecture;
    // Set once the secure store was read in this run, or once a write made reading useless.
    bool lu = false;
    // Counts writes: a reading that one overtook keeps its result to itself.
    std::uint64_t generation = 0;
};

// Built on the first call and shared by every operation below, which all run on the UI thread and
// so take no lock.
Etat& etat() {
    static Etat valeurs;
    return valeurs;
}

// Fills the shared state from the secure store. The returned true carries no information; callers
// look at the state afterwards.
QCoro::Task<bool> lireStockage() {
    Etat& e = etat();
    const std::uint64_t generation = e.generation;
    std::optional<PosteInfo> info;
    // A store failure, broken JSON or a record without its ids is logged and leaves info empty, so
    // it ends like an absent entry.
    try {
        const std::optional<QString> texte =
            co_await socle::StockageSecurise::lire(entree(PosteHorsLigne::entreeInfo));
        if (texte)
            info = PosteInfo::fromJson(json_utils::decodeJsonBytes(texte->toUtf8()));
    } catch (...) {
        journal_ordonnances::journaliserEchec("Lecture de l'identité du poste",
                                              std::current_exception());
    }
    // If a reading starts at generation 0 and a write raises it to 1 before the store answers, 0
    // no longer equals 1 and the older record is dropped instead of replacing the newer one.
    if (generation == e.generation) {
        e.lu = true;
        if (info)
            e.poste.definir(std::move(info));
    }
    co_return true;
}

// The counter moves before the first suspension, so a reading that resumes during the write
// already sees it changed. Observers are told only after the store accepted the record; a write
// that throws leaves the published value as it was.
QCoro::Task<void> ecrire(PosteInfo info) {
    Etat& e = etat();
    ++e.generation;
    e.lu = true;
    co_await socle::StockageSecurise::ecrire(entree(PosteHorsLigne::entreeInfo),
                                             QString::fromStdString(info.toJson().dump()));
    e.poste.definir(std::move(info));
}

} // namespace

PosteInfo PosteInfo::fromJson(const Json& objet) {
    lecture_ord::exigerObjet(objet, "poste");
    const std::optional<std::int64_t> id = lecture_ord::entier64OuRien(objet, "id");
    const std::optional<std::int64_t> medecin = lecture_ord::entier64OuRien(objet, "medecin");
    // The reader gives none for a missing or null number, but both ids are mandatory, so absence
    // fails just like a wrong type.
    if (!id)
        throw lecture_ord::ErreurTypeOrd("id");
    if (!medecin)
        throw lecture_ord::ErreurTypeOrd("medecin");
    // A contact that is absent or not text costs only the contact, not the whole record. One
    // written without a zone is read as local time, hence the conversion.
    std::optional<QDateTime> contact = lecture_ord::dateHeureOuRien(objet, "contact");
    if (contact)
        contact = contact->toUTC();
    return PosteInfo(*id, lecture_ord::texte(objet, "nom"), *medecin, std::move(contact));
}

Json PosteInfo::toJson() const {
    Json objet = Json::object();
    objet["id"] = _id;
    objet["nom"] = lecture_ord::json(_nom);
    objet["medecin"] = _medecin;
    objet["contact"] = _contact ? lecture_ord::json(texteIso(*_contact)) : Json(nullptr);
    return objet;
}

bool PosteInfo::contactRecent() const {
    // Exactly 30 days is no longer recent. A future contact gives a negative difference, which is
    // below the limit.
    return _contact && _contact->msecsTo(maintenantUtc()) < trenteJoursMs;
}

PosteInfo PosteInfo::avecContact(QDateTime contact) const {
    return PosteInfo(_id, _nom, _medecin, contact.toUTC());
}

const Observable<std::optional<PosteInfo>>& PosteHorsLigne::poste() {
    return etat().poste;
}

QCoro::Task<std::optional<PosteInfo>> PosteHorsLigne::lire() {
    Etat& e = etat();
    // Once a write or a completed reading has set the flag, the store is not consulted again.
    if (!e.lu) {
        auto lancer = [] { return lireStockage(); };
        (void)co_await e.lecture.obtenir(lancer);
    }
    // Taken from the state after the wait, so a value published by a write in the meantime is the
    // one returned.
    co_return etat().poste.valeur();
}

// Another doctor's identity gives none here but stays stored and published.
QCoro::Task<std::optional<PosteInfo>> PosteHorsLigne::duMedecin(std::int64_t medecinId) {
    std::optional<PosteInfo> info = co_await lire();
    if (info && info->medecin() == medecinId)
        co_return info;
    co_return std::nullopt;
}

QCoro::Task<PosteInfo> PosteHorsLigne::enregistrer(Medecin medecin, QString nom) {
    exigerSodium();
    const std::int64_t medecinId = medecin.id();
    // The seed is kept wiped-on-exit for the whole exchange.
    auto graine = std::make_unique<Secret<tailleGraine>>();
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publique{};
    {
        // The private key is needed only to derive the public one. This block wipes it before the
        // network call suspends the coroutine.
        Secret<crypto_sign_SECRETKEYBYTES> privee;
        randombytes_buf(graine->octets.data(), graine->octets.size());
        if (crypto_sign_seed_keypair(publique.data(), privee.octets.data(),
                                     graine->octets.data()) != 0)
            throw std::runtime_error("paire de clés impossible à dériver");
    }
    const QString clePublique = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(publique.data()), publique.size()).toBase64());

    // A refusal throws from here, before anything is stored, so an earlier seed and identity
    // remain in place.
    const Json appareil = co_await OrdApi::enregistrerAppareil(nom, clePublique);
    // Everything the identity needs is read before anything is stored.
    const std::optional<std::int64_t> id = lecture_ord::entier64OuRien(appareil, "id");
    if (!id)
        throw lecture_ord::ErreurTypeOrd("id");
    const std::optional<QString> nomService = lecture_ord::texteOuRien(appareil, "nom");

    QString texteGraine;
    {
        // The extra byte is for the terminating zero that sodium_bin2base64 writes: 45 bytes of
        // buffer for 44 characters, and only the 44 are copied out.
        Secret<tailleGraineBase64 + 1> base64;
        sodium_bin2base64(reinterpret_cast<char*>(base64.octets.data()), base64.octets.size(),
                          graine->octets.data(), graine->octets.size(),
                          sodium_base64_VARIANT_ORIGINAL);
        // Wipes the raw seed as soon as it is encoded, ahead of the suspensions that follow.
        graine.reset();
        texteGraine = QString::fromLatin1(reinterpret_cast<const char*>(base64.octets.data()),
                                          qsizetype(tailleGraineBase64));
    }
    // The seed goes first: if this write throws, no new identity is published for a key that was
    // not stored.
    co_await socle::StockageSecurise::ecrire(entree(entreeCle), texteGraine);
    texteGraine.fill(u'\0');

    PosteInfo info(*id, nomService.value_or(nom), medecinId, maintenantUtc());
    co_await ecrire(info);
    // Started without being awaited, so the caller gets the new identity without waiting for it.
    socle::sansAttendre(ClesPostes::actualiser(), "Clés des postes après l'enregistrement");
    co_return info;
}

QCoro::Task<QByteArray> PosteHorsLigne::signer(QString texte) {
    exigerSodium();
    std::optional<QString> stocke = co_await socle::StockageSecurise::lire(entree(entreeCle));
    if (!stocke)
        throw OrdErreur(u"poste_non_enregistre"_s);

    // Declared after the only co_await, so the decoded seed is never held across a suspension.
    Secret<tailleGraine> graine;
    QByteArray latin = stocke->toLatin1();
    stocke->fill(u'\0');
    std::size_t taille = 0;
    const char* fin = nullptr;
    // Usable means exactly 44 characters giving exactly 32 bytes. Because an end pointer is
    // passed, sodium reports success even when it stops early, so fin must also be compared with
    // the end of the text.
    const bool decode = latin.size() == qsizetype(tailleGraineBase64) &&
                        sodium_base642bin(graine.octets.data(), graine.octets.size(),
                                          latin.constData(), std::size_t(latin.size()), nullptr,
                                          &taille, &fin, sodium_base64_VARIANT_ORIGINAL) == 0 &&
                        taille == tailleGraine && fin == latin.constData() + latin.size();
    // Done before the result is tested, so the encoded copy is wiped on the failing path too.
    sodium_memzero(latin.data(), std::size_t(latin.size()));
    if (!decode)
        throw OrdErreur(u"poste_non_enregistre"_s);

    const QByteArray message = texte.toUtf8();
    co_return cle_poste::signer(
        QByteArrayView(reinterpret_cast<const char*>(graine.octets.data()), graine.octets.size()),
        message);
}

// Rewrites the whole record with a new contact time; without an identity nothing is written.
QCoro::Task<void> PosteHorsLigne::noterContact() {
    const std::optional<PosteInfo> info = co_await lire();
    if (!info)
        co_return;
    co_await ecrire(info->avecContact(maintenantUtc()));
}

QCoro::Task<void> PosteHorsLigne::oublier() {
    Etat& e = etat();
    // Counted before the deletions, so a reading already under way cannot bring the identity back.
    ++e.generation;
    e.lu = true;
    co_await socle::StockageSecurise::supprimer(entree(entreeCle));
    co_await socle::StockageSecurise::supprimer(entree(entreeInfo));
    etat().poste.definir(std::nullopt);
}

// Resets memory only; the stored entries stay. Raising the counter also discards a reading still
// in flight.
void PosteHorsLigne::_reinitialiserPourTests() {
    Etat& e = etat();
    ++e.generation;
    e.lu = false;
    e.lecture.oublier();
    e.poste.definir(std::nullopt);
}

namespace cle_poste {

// Derives the private key again from the seed for each call and wipes it on return. A failing
// libsodium step also gives an empty array, so callers can test the result for emptiness.
QByteArray signer(QByteArrayView graine, QByteArrayView message) {
    exigerSodium();
    if (graine.size() != qsizetype(tailleGraine))
        return QByteArray();
    Secret<crypto_sign_SECRETKEYBYTES> privee;
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publique{};
    if (crypto_sign_seed_keypair(publique.data(), privee.octets.data(),
                                 reinterpret_cast<const unsigned char*>(graine.data())) != 0)
        return QByteArray();
    QByteArray signature(crypto_sign_BYTES, '\0');
    unsigned long long taille = 0;
    if (crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), &taille,
                             reinterpret_cast<const unsigned char*>(message.data()),
                             std::size_t(message.size()), privee.octets.data()) != 0 ||
        taille != crypto_sign_BYTES)
        return QByteArray();
    return signature;
}

} // namespace cle_poste
