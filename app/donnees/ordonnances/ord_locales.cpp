/*
 * Stores offline prescriptions and cached bytes in two SQLite tables behind one shared connection.
 * The public operations pack their arguments into a lambda and pass it to avecBase, which waits
 * for the connection and has the lambda run on the database worker; fermer() goes to the
 * connection directly. The lambdas own what they capture, because they run after a suspension and
 * on another thread. Rows come back through one column list, whose order lireLigne depends on.
 */
#include "donnees/ordonnances/ord_locales.h"

#include "donnees/commun/connexion_cachee.h"
#include "noyau/base_donnees.h"
#include "noyau/horloge.h"

using namespace Qt::StringLiterals;
using socle::BaseDonnees;
using socle::Requete;
using Json = nlohmann::ordered_json;

namespace {

// id is the primary key and ajouter uses a plain INSERT, so storing a second row with the same id
// fails instead of overwriting the first.
constexpr std::string_view sqlTableOrdonnances =
    "            CREATE TABLE ordonnances (\n"
    "              id TEXT PRIMARY KEY, medecin_id INTEGER NOT NULL, cree_le TEXT NOT NULL,\n"
    "              resume TEXT NOT NULL, signature TEXT NOT NULL, contenu TEXT NOT NULL, pin "
    "TEXT NOT NULL,\n"
    "              cle_client TEXT NOT NULL, ordonnance TEXT NOT NULL,\n"
    "              statut TEXT NOT NULL DEFAULT 'attente', code TEXT NOT NULL DEFAULT '')";

// No column names a doctor: for images the doctor's id is only part of cle, which is why
// garderImagesDe works on key prefixes.
constexpr std::string_view sqlTableCache = "CREATE TABLE cache (cle TEXT PRIMARY KEY, valeur BLOB)";

// Every column, in table order, for reading rows back.
constexpr std::string_view colonnes = "id, medecin_id, cree_le, resume, signature, contenu, pin, "
                                      "cle_client, ordonnance, statut, code";

// The local static is built at the first call and then shared, so the operations and fermer() act
// on the same connection.
ConnexionCachee& connexion() {
    // Prescriptions not sent yet exist nowhere else.
    static ConnexionCachee cachee(OrdLocales::nomFichier(), &OrdLocales::_onCreate,
                                  OrdLocales::versionSchema, {},
                                  base_chiffree::SiEndommagee::reprendreLesLignes);
    return cachee;
}

// The fixed width matters to the sorting in duMedecin: a stamp ending in "09.045Z" comes before
// one ending in "09.120Z" when compared as text.
QString maintenantIso() {
    return socle::Horloge::maintenant().toUTC().toString(Qt::ISODateWithMs);
}

// Indexes count from 0 in the order of colonnes, while lier() counts from 1: ordonnance is bound
// at 9 and read at 8. Json::parse throws on text that is not JSON, which ends the whole reading.
OrdLocale lireLigne(const Requete& r) {
    return OrdLocale({
        .id = r.texte(0),
        .medecinId = r.entier(1),
        .creeLe = r.texte(2),
        .resume = r.texte(3),
        .signature = r.texte(4),
        .contenu = r.texte(5),
        .pin = r.texte(6),
        .cleClient = r.texte(7),
        .ordonnance = Json::parse(r.texteUtf8(8)),
        .statut = r.texte(9),
        .code = r.texte(10),
    });
}

// suite becomes part of the SQL as it stands, so values belong in placeholders bound afterwards.
std::string selection(std::string_view suite) {
    return "SELECT " + std::string(colonnes) + " FROM ordonnances " + std::string(suite);
}

// Runs f(base) on the database worker once the connection is there.
template <typename F> auto avecBase(F f) -> QCoro::Task<std::invoke_result_t<F&, BaseDonnees&>> {
    using T = std::invoke_result_t<F&, BaseDonnees&>;
    std::shared_ptr<BaseDonnees> base = co_await connexion().connexion();
    // A void result cannot be held in a variable, hence two branches. The lambda of supprimer
    // takes the first, that of parId the second with std::optional<OrdLocale>.
    if constexpr (std::is_void_v<T>) {
        co_await ConnexionCachee::avec(std::move(base), std::move(f));
    } else {
        T resultat = co_await ConnexionCachee::avec(std::move(base), std::move(f));
        co_return resultat;
    }
}

} // namespace

// Works on a copy, so the stored map keeps its content. Anything but an object is replaced by an
// empty one, since setting a key on an array or a string would throw. Both keys overwrite values
// the map may already have.
Ordonnance OrdLocale::ordonnance() const {
    Json carte = _c.ordonnance.is_object() ? _c.ordonnance : Json::object();
    carte["en_attente"] = true;
    carte["erreur_envoi"] = _c.code.toStdString();
    return Ordonnance::fromJson(carte);
}

QString OrdLocales::nomFichier() {
    return QStringLiteral("OrdonnancesLocales.db");
}

void OrdLocales::_onCreate(BaseDonnees& base, int) {
    base.executer(sqlTableOrdonnances);
    base.executer(sqlTableCache);
}

// The stamp is taken when the lambda is made, before the wait for the connection, so a slow
// opening does not shift it. The record's own creeLe is ignored.
QCoro::Task<void> OrdLocales::ajouter(OrdLocale o) {
    auto inserer = [o = std::move(o), creeLe = maintenantIso()](BaseDonnees& base) {
        Requete r = base.preparer(
            "INSERT INTO ordonnances (id, medecin_id, cree_le, resume, signature, contenu, pin, "
            "cle_client, ordonnance, statut, code) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        r.lier(1, o.id());
        r.lier(2, o.medecinId());
        r.lier(3, creeLe);
        r.lier(4, o.resume());
        r.lier(5, o.signature());
        r.lier(6, o.contenu());
        r.lier(7, o.pin());
        r.lier(8, o.cleClient());
        // The replace handler turns invalid UTF-8 into U+FFFD, where the default handler would
        // throw and the row would not be stored.
        r.lier(9, std::string_view(o.carte().dump(-1, ' ', false, Json::error_handler_t::replace)));
        r.lier(10, o.statut());
        r.lier(11, o.code());
        r.executer();
    };
    co_await avecBase(std::move(inserer));
}

// Filters on the doctor alone, so refused rows come along with waiting ones. No row gives an empty
// vector.
QCoro::Task<std::vector<OrdLocale>> OrdLocales::duMedecin(std::int64_t medecinId) {
    auto lire = [medecinId](BaseDonnees& base) {
        // Stamps carry milliseconds, so text order is time order; rowid breaks a tie in
        // favour of the later insert.
        Requete r =
            base.preparer(selection("WHERE medecin_id = ? ORDER BY cree_le DESC, rowid DESC"));
        r.lier(1, medecinId);
        std::vector<OrdLocale> lignes;
        while (r.etape())
            lignes.push_back(lireLigne(r));
        return lignes;
    };
    std::vector<OrdLocale> lignes = co_await avecBase(std::move(lire));
    co_return lignes;
}

QCoro::Task<std::optional<OrdLocale>> OrdLocales::parId(QString id) {
    auto lire = [id = std::move(id)](BaseDonnees& base) -> std::optional<OrdLocale> {
        Requete r = base.preparer(selection("WHERE id = ?"));
        r.lier(1, id);
        // id is the primary key, so one step is enough: there is at most one row.
        if (!r.etape())
            return std::nullopt;
        return lireLigne(r);
    };
    std::optional<OrdLocale> ligne = co_await avecBase(std::move(lire));
    co_return ligne;
}

// An id without a row deletes nothing and is no error.
QCoro::Task<void> OrdLocales::supprimer(QString id) {
    auto supprimer = [id = std::move(id)](BaseDonnees& base) {
        Requete r = base.preparer("DELETE FROM ordonnances WHERE id = ?");
        r.lier(1, id);
        r.executer();
    };
    co_await avecBase(std::move(supprimer));
}

// The row stays, and ordonnance() then passes the code on as "erreur_envoi". The code is bound
// first, following the placeholders.
QCoro::Task<void> OrdLocales::marquerErreur(QString id, QString code) {
    auto marquer = [id = std::move(id), code = std::move(code)](BaseDonnees& base) {
        Requete r =
            base.preparer("UPDATE ordonnances SET statut = 'erreur', code = ? WHERE id = ?");
        r.lier(1, code);
        r.lier(2, id);
        r.executer();
    };
    co_await avecBase(std::move(marquer));
}

QCoro::Task<void> OrdLocales::oublierMedecin(std::int64_t medecinId) {
    auto oublier = [medecinId](BaseDonnees& base) {
        Requete r = base.preparer("DELETE FROM ordonnances WHERE medecin_id = ?");
        r.lier(1, medecinId);
        r.executer();
        // Unlike the rows above, cache entries cannot be picked by a doctor column, so those of
        // other doctors go too.
        base.executer("DELETE FROM cache");
    };
    co_await avecBase(std::move(oublier));
}

QCoro::Task<void> OrdLocales::viderCache() {
    auto vider = [](BaseDonnees& base) { base.executer("DELETE FROM cache"); };
    co_await avecBase(std::move(vider));
}

// Doctor 7 and type "photo" give "image_7_photo". An empty type gives the prefix "image_7_", whose
// last underscore keeps doctor 71 apart.
QString OrdLocales::cleImage(std::int64_t medecinId, const QString& type) {
    return u"image_"_s + QString::number(medecinId) + u'_' + type;
}

QCoro::Task<void> OrdLocales::garderImagesDe(std::int64_t medecinId) {
    auto garder = [prefixe = cleImage(medecinId, QString())](BaseDonnees& base) {
        // substr compares literally, whereas "_" in a LIKE pattern would match any character. With
        // ?1 = "image_7_", "image_7_photo" stays; "image_71_photo" starts with "image_71" and
        // goes, as does "image_photo". Keys not starting with "image_" fail the first test and
        // stay.
        Requete r = base.preparer("DELETE FROM cache WHERE substr(cle, 1, 6) = 'image_' AND "
                                  "substr(cle, 1, length(?1)) <> ?1");
        r.lier(1, prefixe);
        r.executer();
    };
    co_await avecBase(std::move(garder));
}

QCoro::Task<std::optional<QByteArray>> OrdLocales::lireCache(QString cle) {
    auto lire = [cle = std::move(cle)](BaseDonnees& base) -> std::optional<QByteArray> {
        Requete r = base.preparer("SELECT valeur FROM cache WHERE cle = ?");
        r.lier(1, cle);
        if (!r.etape())
            return std::nullopt;
        // A blob read as text keeps its bytes, NUL bytes included.
        return QByteArray::fromStdString(r.texteUtf8(0));
    };
    std::optional<QByteArray> valeur = co_await avecBase(std::move(lire));
    co_return valeur;
}

QCoro::Task<void> OrdLocales::ecrireCache(QString cle, QByteArray valeur) {
    // The lambda owns valeur, so the view bound below stays valid until executer() has run.
    auto ecrire = [cle = std::move(cle), valeur = std::move(valeur)](BaseDonnees& base) {
        Requete r = base.preparer("INSERT OR REPLACE INTO cache (cle, valeur) VALUES (?, ?)");
        r.lier(1, cle);
        // constData() is never null, so an empty value stays an empty blob, not NULL.
        r.lierOctets(2, std::string_view(valeur.constData(), static_cast<size_t>(valeur.size())));
        r.executer();
    };
    co_await avecBase(std::move(ecrire));
}

QCoro::Task<void> OrdLocales::fermer() {
    return connexion().fermer();
}
