/*
 * Issues signed prescriptions without network and checks the QR text they carry. emettreHorsLigne
 * checks the session and the PC, hashes the content, signs a line-based summary holding that hash,
 * stores the row and then starts an upload. verifierQrHorsLigne goes the other way: it decodes
 * what follows "#", finds the PC's key through ClesPostes, then checks the signature and the
 * doctor's fingerprint. The two sides share the summary's layout, keys and encoding, so a change
 * to one must be matched in the other.
 */
#include "donnees/ordonnances/hors_ligne/ord_hors_ligne.h"

#include "donnees/ordonnances/hors_ligne/ord_synchro.h"
#include "donnees/ordonnances/hors_ligne/poste_hors_ligne.h"
#include "donnees/ordonnances/lecture_ord.h"
#include "donnees/ordonnances/ord_erreur.h"
#include "donnees/ordonnances/ord_locales.h"
#include "donnees/ordonnances/ord_reglages.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "noyau/horloge.h"
#include "noyau/sans_attendre.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <sodium.h>
#include <stdexcept>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

constexpr char symbolesId[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// 22 places of 62 symbols give about 131 random bits, so an id can be drawn offline without asking
// the service whether it is taken.
constexpr int longueurId = 22;
constexpr qint64 secondesParJour = 86400;

static_assert(sizeof(symbolesId) - 1 == 62);

// sodium_init answers 0 the first time, 1 when already initialised and -1 on failure, so this can
// be called before each use of the library.
void exigerSodium() {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium indisponible");
}

// 22 characters, each drawn uniformly among the 62 symbols (randombytes_uniform has no
// modulo bias).
QString nouvelId() {
    exigerSodium();
    QString id;
    id.reserve(longueurId);
    for (int i = 0; i < longueurId; ++i)
        id += QLatin1Char(symbolesId[randombytes_uniform(sizeof(symbolesId) - 1)]);
    return id;
}

// Drawn from 0 to 9999 and padded to four digits: 42 becomes "0042". The leading zeros belong to
// the PIN, so it has to stay text.
QString nouveauPin() {
    exigerSodium();
    return u"%1"_s.arg(randombytes_uniform(10000), 4, 10, QLatin1Char('0'));
}

// A value of the signed summary stays on its line: every run of CR and LF becomes one space.
QString sansSautDeLigne(const QString& texte) {
    static const QRegularExpression sauts(u"[\r\n]+"_s);
    QString resultat = texte;
    resultat.replace(sauts, u" "_s);
    return resultat;
}

// A JSON null counts as absent: a draft with "lignes" set to null is issued with an empty array,
// not with null.
Json valeurOu(const Json& objet, const char* cle, Json defaut) {
    const Json* valeur = lecture_ord::membre(objet, cle);
    return valeur != nullptr && !valeur->is_null() ? *valeur : defaut;
}

// The signed-in doctor, as the prescription shows them.
Json objetMedecin(const Medecin& medecin) {
    const std::optional<QString>& liee = medecin.structureLieeNom();
    const QString structure = liee && !liee->isEmpty() ? *liee : medecin.structureNom();
    return Json{{"nom", lecture_ord::json(medecin.nom())},
                {"prenom", lecture_ord::json(medecin.prenom())},
                {"specialite", lecture_ord::json(medecin.specialite())},
                {"numero_ordre", lecture_ord::json(medecin.numeroOrdre())},
                {"structure", lecture_ord::json(structure)},
                {"compte_actif", true},
                {"telephone", lecture_ord::json(medecin.telephone())},
                {"ville", lecture_ord::json(medecin.ville())},
                {"adresse", lecture_ord::json(medecin.adresse())}};
}

// Signing needs the doctor's own session: a held token whose cached profile is that doctor.
QCoro::Task<void> exigerSession(std::int64_t medecinId) {
    const std::optional<Medecin> profil = co_await OrdApi::profilHorsLigne();
    if (!profil || profil->id() != medecinId)
        throw OrdErreur(u"non_connecte"_s);
}

// The pointer borrows the array's buffer, so the array must stay alive and unchanged while the
// pointer is in use.
const unsigned char* u8(const QByteArray& octets) {
    return reinterpret_cast<const unsigned char*>(octets.constData());
}

// Standard Base64 of exactly `taille` bytes, or none.
std::optional<QByteArray> base64Strict(const QString& texte, qsizetype taille) {
    const auto resultat = QByteArray::fromBase64Encoding(
        texte.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // Encoding the bytes again must give the same text, which refuses a last character with stray
    // spare bits and characters lost in toLatin1. A 32-byte key is 44 characters, the last being
    // "=".
    if (!resultat || resultat.decoded.size() != taille ||
        QString::fromLatin1(resultat.decoded.toBase64()) != texte)
        return std::nullopt;
    return resultat.decoded;
}

bool signatureValide(const QByteArray& message, const QByteArray& signature,
                     const QString& cleBase64) {
    // libsodium takes no signature length and reads 64 bytes, so the size is checked first. An
    // unreadable key answers false, which verifierQrHorsLigne reports as fausse, not as
    // posteInconnu.
    if (signature.size() != crypto_sign_BYTES)
        return false;
    const std::optional<QByteArray> cle = base64Strict(cleBase64, crypto_sign_PUBLICKEYBYTES);
    if (!cle)
        return false;
    exigerSodium();
    return crypto_sign_verify_detached(u8(signature), u8(message), std::size_t(message.size()),
                                       u8(*cle)) == 0;
}

// At most 18 digits stay below the 64-bit limit of about 9.22e18, so the conversion cannot
// overflow. Signs and digits outside ASCII are refused.
std::optional<std::int64_t> entierDecimal(const QString& texte) {
    static const QRegularExpression chiffres(u"^[0-9]{1,18}$"_s);
    if (!chiffres.match(texte).hasMatch())
        return std::nullopt;
    return texte.toLongLong();
}

QString valeurDe(const std::map<QString, QString>& champs, const QString& cle) {
    const auto it = champs.find(cle);
    return it != champs.end() ? it->second : QString();
}

} // namespace

QString VerificationHorsLigne::id() const {
    return valeurDe(_champs, u"i"_s);
}

int VerificationHorsLigne::nombreLignes() const {
    bool ok = false;
    const int n = valeurDe(_champs, u"n"_s).toInt(&ok);
    return ok ? n : 0;
}

QString VerificationHorsLigne::numeroOrdre() const {
    return valeurDe(_champs, u"o"_s);
}

QString VerificationHorsLigne::medecin() const {
    QStringList parties;
    for (const QString& cle : {u"m"_s, u"p"_s}) {
        const QString valeur = valeurDe(_champs, cle);
        if (!valeur.isEmpty())
            parties << valeur;
    }
    return parties.join(u' ');
}

std::optional<QDate> VerificationHorsLigne::expire() const {
    const QDate date = QDate::fromString(valeurDe(_champs, u"e"_s), Qt::ISODate);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

std::optional<QDateTime> VerificationHorsLigne::date() const {
    const QDateTime moment = QDateTime::fromString(valeurDe(_champs, u"d"_s), Qt::ISODate);
    return moment.isValid() ? std::optional(moment) : std::nullopt;
}

QCoro::Task<Ordonnance> emettreHorsLigne(Medecin medecin, Json brouillon) {
    const std::int64_t medecinId = medecin.id();
    // These checks come before anything is drawn, signed or stored, so a refusal leaves no row
    // behind. Their order decides which code the caller gets when several would fail.
    co_await exigerSession(medecinId);
    const std::optional<PosteInfo> poste = co_await PosteHorsLigne::duMedecin(medecinId);
    if (!poste)
        throw OrdErreur(u"poste_non_enregistre"_s);
    if (!poste->contactRecent())
        throw OrdErreur(u"poste_sans_contact"_s);
    if (!medecin.peutEmettre())
        throw OrdErreur(u"non_autorise"_s);

    const QString id = nouvelId();
    const QString pin = nouveauPin();
    // Cut to whole seconds because the "d" line carries nothing finer: the signed time and
    // "date_emission" then name the same instant.
    const QDateTime emission =
        QDateTime::fromSecsSinceEpoch(socle::Horloge::maintenant().toSecsSinceEpoch(), Qt::UTC);
    const int jours = OrdReglages::validiteJours(medecin.pays());
    // Days are added in UTC as 86400 s each and only the date is kept: with 1 day of validity, an
    // issue at 23:30 UTC expires on the next UTC date.
    const QString expire =
        emission.addSecs(qint64(jours) * secondesParJour).toString(Qt::ISODate).left(10);

    const Json patient = valeurOu(brouillon, "patient", nullptr);
    const Json renouvellements = valeurOu(brouillon, "renouvellements", 0);
    const Json lignes = valeurOu(brouillon, "lignes", Json::array());
    const Json objetContenu{
        {"patient", patient}, {"renouvellements", renouvellements}, {"lignes", lignes}};
    // Serialised once: this same string is hashed here, stored in the row and later uploaded.
    // Serialising the draft again could give other bytes, which would no longer match the "h"
    // line.
    const QString contenu = QString::fromStdString(objetContenu.dump());
    const QString hash = co_await sha256Hex(contenu);

    // Each value must stay on one line, because the reader splits at LF and then at the first "=":
    // a break inside a name would start another key. "a" tells the reader which PC's key to use,
    // and "h" extends the signature to the content, which the QR text itself does not carry.
    const QString resume =
        QStringList{
            u"SV1"_s,
            u"i="_s + id,
            u"a="_s + QString::number(poste->id()),
            u"d="_s + emission.toString(Qt::ISODate).left(19) + u'Z',
            u"e="_s + expire,
            u"m="_s + sansSautDeLigne(medecin.nom()),
            u"p="_s + sansSautDeLigne(medecin.prenom()),
            u"o="_s + sansSautDeLigne(medecin.numeroOrdre()),
            u"n="_s + QString::number(lignes.is_array() ? lignes.size() : 0),
            u"h="_s + hash,
        }
            .join(u'\n');
    const QByteArray signature = co_await PosteHorsLigne::signer(resume);
    if (signature.size() != crypto_sign_BYTES)
        throw OrdErreur(u"poste_non_enregistre"_s);
    const QString signatureTexte = base64UrlSansRemplissage(signature);

    const QString url = OrdReglages::urlVerification() + id;
    // base64url uses neither "#" nor ".", so the reader can split on both without ambiguity.
    // Browsers do not send what follows "#" to the server.
    const QString qr =
        url + u'#' + base64UrlSansRemplissage(resume.toUtf8()) + u'.' + signatureTexte;

    // The rows are numbered from 0 in a copy made after hashing, so "ordre" can be set here
    // without altering the signed content.
    Json lignesNumerotees = Json::array();
    if (lignes.is_array()) {
        for (std::size_t ordre = 0; ordre < lignes.size(); ++ordre) {
            Json ligne = lignes[ordre];
            if (ligne.is_object())
                ligne["ordre"] = ordre;
            lignesNumerotees.push_back(std::move(ligne));
        }
    }
    Json carte = Json::object();
    carte["id"] = lecture_ord::json(id);
    carte["url"] = lecture_ord::json(url);
    carte["qr"] = lecture_ord::json(qr);
    carte["date_emission"] = lecture_ord::json(emission.toString(Qt::ISODateWithMs));
    carte["expire_le"] = lecture_ord::json(expire);
    carte["statut"] = "valide";
    carte["motif_annulation"] = "";
    carte["renouvellements"] = renouvellements;
    carte["format_papier"] = lecture_ord::json(medecin.formatPapier());
    carte["hors_ligne"] = true;
    carte["medecin"] = objetMedecin(medecin);
    carte["patient"] = patient;
    carte["lignes"] = std::move(lignesNumerotees);
    carte["pin"] = lecture_ord::json(pin);

    OrdLocale ligneLocale({.id = id,
                           .medecinId = medecinId,
                           .resume = resume,
                           .signature = signatureTexte,
                           .contenu = contenu,
                           .pin = pin,
                           .cleClient = lecture_ord::texte(brouillon, "cle_client"),
                           .ordonnance = carte,
                           .statut = u"attente"_s,
                           .code = QString()});
    // Stored before the upload starts, so that the run can find the row. If storing throws, the
    // caller gets the exception and no upload is launched from here.
    co_await OrdLocales::ajouter(std::move(ligneLocale));
    socle::sansAttendre(OrdSynchro::lancer(), "Envoi après une émission hors ligne");

    // Set after the row took its copy of carte, so this mark is in the answer but not in the
    // stored prescription.
    carte["en_attente"] = true;
    co_return Ordonnance::fromJson(carte);
}

// A malformed text gives none, while a well-formed one gets a verdict even when it fails. Unless
// that verdict is valide, the returned fields are only what the text claims.
QCoro::Task<std::optional<VerificationHorsLigne>> verifierQrHorsLigne(QString texte) {
    const qsizetype diese = texte.indexOf(u'#');
    if (diese < 0)
        co_return std::nullopt;
    const QStringList parties = texte.mid(diese + 1).trimmed().split(u'.');
    if (parties.size() != 2)
        co_return std::nullopt;
    const std::optional<QByteArray> message = base64UrlLire(parties[0]);
    const std::optional<QByteArray> signature = base64UrlLire(parties[1]);
    if (!message || !signature)
        co_return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Assigning to a QString is what runs the decoding, so hasError is meaningful only afterwards.
    // Stateless makes a sequence cut short at the end count as an error.
    const QString resume = utf8.decode(*message);
    if (utf8.hasError())
        co_return std::nullopt;
    const QStringList lignes = resume.split(u'\n');
    if (lignes.first() != u"SV1")
        co_return std::nullopt;

    std::map<QString, QString> champs;
    // A line without "=" is skipped, a repeated key keeps its last value, and later "=" signs stay
    // in the value: "m=A=B" gives "A=B".
    for (qsizetype i = 1; i < lignes.size(); ++i) {
        const qsizetype egal = lignes[i].indexOf(u'=');
        if (egal >= 0)
            champs[lignes[i].left(egal)] = lignes[i].mid(egal + 1);
    }

    const auto a = champs.find(u"a"_s);
    const std::optional<std::int64_t> posteId =
        a != champs.end() ? entierDecimal(a->second) : std::nullopt;
    ClesPostes::Carte cles = co_await ClesPostes::lire();
    // A PC absent from the kept copy may have been registered since, so one download is tried
    // before giving up. If it fails, the empty map leads to posteInconnu. Without a readable "a"
    // there is nothing to look up and this download is skipped.
    if (posteId && !cles.contains(*posteId))
        cles = co_await ClesPostes::actualiser();
    if (!posteId || !cles.contains(*posteId))
        co_return VerificationHorsLigne(EtatSignature::posteInconnu, std::move(champs));

    const ClePoste& cle = cles.at(*posteId);
    const bool signatureBonne = signatureValide(*message, *signature, cle.cle);
    const QString nom = valeurDe(champs, u"m"_s);
    const QString prenom = valeurDe(champs, u"p"_s);
    const QString numero = valeurDe(champs, u"o"_s);
    // The signature shows only that this PC's key signed these bytes. The fingerprint, computed
    // from the names and number in the summary, shows that the key is registered for the doctor
    // named there, so both must hold.
    const QString empreinte = co_await empreinteMedecin(nom, prenom, numero);
    const EtatSignature etat = signatureBonne && empreinte == cle.empreinte ? EtatSignature::valide
                                                                            : EtatSignature::fausse;
    co_return VerificationHorsLigne(etat, std::move(champs));
}

QCoro::Task<QString> empreinteMedecin(QString nom, QString prenom, QString numeroOrdre) {
    // The order of the three parts, the "|" and the lowercase digits all count, because the result
    // is compared by plain equality. The 32 digits kept are the first 128 bits of the hash.
    const QString texte = nom + u'|' + prenom + u'|' + numeroOrdre;
    const QString hash = co_await sha256Hex(texte);
    co_return hash.left(32);
}

QCoro::Task<QString> sha256Hex(QString texte) {
    exigerSodium();
    const QByteArray octets = texte.toUtf8();
    std::array<unsigned char, crypto_hash_sha256_BYTES> hash{};
    crypto_hash_sha256(hash.data(), u8(octets), std::size_t(octets.size()));
    co_return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(hash.data()), qsizetype(hash.size())).toHex());
}

QString base64UrlSansRemplissage(const QByteArray& octets) {
    return QString::fromLatin1(
        octets.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Strict: only a text that the bytes encode back to exactly is read. Qt's decoder alone takes
// other spellings (a changed last character, padding, stray characters) for the same bytes,
// which would let an altered QR text pass as the one that was signed.
std::optional<QByteArray> base64UrlLire(const QString& texte) {
    QByteArray complete = texte.toLatin1();
    // Puts back the "=" that the encoder drops: a 64-byte signature comes as 86 characters and
    // gets two, making 88. A text that already holds "=" fails the comparison below.
    while (complete.size() % 4 != 0)
        complete += '=';
    const auto resultat = QByteArray::fromBase64Encoding(
        complete, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!resultat || base64UrlSansRemplissage(resultat.decoded) != texte)
        return std::nullopt;
    return resultat.decoded;
}
