/*
 * Reads single fields out of JSON objects with one shared set of rules, so that records treat
 * absent and mistyped values alike. Each reader looks its key up through membre and then converts
 * the value. Whole numbers pass through one range-checked template, which throws on a wrong type,
 * while booleans, dates, objects and lists fall back to false, none or nullptr.
 */
#include "donnees/ordonnances/lecture_ord.h"

#include "donnees/commun/texte_json.h"
#include "donnees/medicaments/statut_amm.h"
#include "noyau/horloge.h"

#include <cmath>
#include <limits>

namespace lecture_ord {

namespace {

// A JSON number as a whole number of T, truncated toward zero; throws when it is no
// number or lies outside T (nlohmann keeps a number beyond 64 bits as a double).
template <typename T> T nombre(const Json& valeur, const char* cle) {
    using Limites = std::numeric_limits<T>;
    // nlohmann keeps a parsed number in one of three forms, and each needs its own range test
    // before the cast to T.
    switch (valeur.type()) {
    case Json::value_t::number_integer: {
        const std::int64_t n = valeur.get<std::int64_t>();
        // Compared in 64 bits, before narrowing: 2147483648 read as an int throws instead of
        // wrapping to a negative value.
        if (n < static_cast<std::int64_t>(Limites::min()) ||
            n > static_cast<std::int64_t>(Limites::max()))
            throw ErreurTypeOrd(cle);
        return static_cast<T>(n);
    }
    case Json::value_t::number_unsigned: {
        const std::uint64_t n = valeur.get<std::uint64_t>();
        // Compared as unsigned, since casting first would turn a value of 2^63 or more into a
        // negative number.
        if (n > static_cast<std::uint64_t>(Limites::max()))
            throw ErreurTypeOrd(cle);
        return static_cast<T>(n);
    }
    case Json::value_t::number_float: {
        const double d = std::trunc(valeur.get<double>());
        // -2^63 and 2^63 are exact doubles; the bounds of int are exact too.
        const double bas = static_cast<double>(Limites::min());
        // The largest int64 has no exact double and would round up to 2^63, so the upper bound is
        // exclusive. For an int, 2147483647.9 truncates to 2147483647 and passes, while
        // 2147483648.0 throws. In range, 2.9 gives 2 and -2.9 gives -2.
        const double haut = -bas; // one above max
        if (!std::isfinite(d) || d < bas || d >= haut)
            throw ErreurTypeOrd(cle);
        return static_cast<T>(d);
    }
    default:
        throw ErreurTypeOrd(cle);
    }
}

template <typename T> std::optional<T> nombreOuRien(const Json& objet, const char* cle) {
    const Json* valeur = membre(objet, cle);
    // Only a missing key or null counts as absent; a quoted number such as "12" goes on to nombre
    // and throws.
    if (valeur == nullptr || valeur->is_null())
        return std::nullopt;
    return nombre<T>(*valeur, cle);
}

} // namespace

ErreurTypeOrd::ErreurTypeOrd(const std::string& cle)
    : std::runtime_error("« " + cle + " » : valeur d'un type inattendu"), _cle(cle) {}

const Json* membre(const Json& objet, const char* cle) {
    return texte_json::membre(objet, cle);
}

QString texte(const Json& objet, const char* cle) {
    return texte_json::texte(membre(objet, cle));
}

std::optional<QString> texteOuRien(const Json& objet, const char* cle) {
    const Json* valeur = membre(objet, cle);
    if (valeur == nullptr || valeur->is_null())
        return std::nullopt;
    return texte_json::texte(valeur);
}

bool booleen(const Json& objet, const char* cle) {
    const Json* valeur = membre(objet, cle);
    // The type is tested before get, which would throw on a non-boolean; 1 and "true" therefore
    // read as false.
    return valeur != nullptr && valeur->is_boolean() && valeur->get<bool>();
}

std::int64_t entier64(const Json& objet, const char* cle, std::int64_t defaut) {
    return nombreOuRien<std::int64_t>(objet, cle).value_or(defaut);
}

std::optional<std::int64_t> entier64OuRien(const Json& objet, const char* cle) {
    return nombreOuRien<std::int64_t>(objet, cle);
}

int entier(const Json& objet, const char* cle, int defaut) {
    return nombreOuRien<int>(objet, cle).value_or(defaut);
}

std::optional<int> entierOuRien(const Json& objet, const char* cle) {
    return nombreOuRien<int>(objet, cle);
}

std::optional<double> reelOuRien(const Json& objet, const char* cle) {
    const Json* valeur = membre(objet, cle);
    if (valeur == nullptr || valeur->is_null())
        return std::nullopt;
    if (!valeur->is_number())
        throw ErreurTypeOrd(cle);
    return valeur->get<double>();
}

std::optional<int> entierDe(const Json& valeur, const char* cle) {
    // Unlike the keyed readers, a value of another type, null included, is passed over rather than
    // failing the record.
    if (!valeur.is_number())
        return std::nullopt;
    return nombre<int>(valeur, cle);
}

std::optional<QDateTime> dateHeureOuRien(const Json& objet, const char* cle) {
    const Json* valeur = membre(objet, cle);
    // A number or an object in place of the date gives none, without an exception.
    if (valeur == nullptr || !valeur->is_string())
        return std::nullopt;
    return statut_amm::dateDe(QString::fromStdString(valeur->get_ref<const std::string&>()));
}

QDateTime maintenantUtc() {
    return socle::Horloge::maintenant().toUTC();
}

const Json* objetOuRien(const Json& objet, const char* cle) {
    const Json* valeur = membre(objet, cle);
    // The pointer refers into the caller's document and is valid only while that document lives
    // unchanged.
    return valeur != nullptr && valeur->is_object() ? valeur : nullptr;
}

const Json* listeOuRien(const Json& objet, const char* cle) {
    const Json* valeur = membre(objet, cle);
    return valeur != nullptr && valeur->is_array() ? valeur : nullptr;
}

const Json& exigerObjet(const Json& objet, const char* quoi) {
    if (!objet.is_object())
        throw ErreurTypeOrd(quoi);
    return objet;
}

QString nomComplet(const QString& nom, const QString& prenom) {
    // With one part empty, the concatenation is just the other part, with no stray space; with
    // both empty it is empty.
    if (nom.isEmpty() || prenom.isEmpty())
        return nom + prenom;
    return nom + u' ' + prenom;
}

} // namespace lecture_ord
