#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The reading rules shared by every record of the prescription service. A record is read
// from one JSON object; a key that is not read is ignored.
//
//   text            any value in its text form (a number gives its decimal text); missing
//                   or null gives ""
//   text or none    missing or null gives none, any other value its text form
//   int             a JSON number, truncated toward zero; missing or null gives the
//                   default; any other kind (a quoted number included), or a number beyond
//                   the field's range, fails the whole read with ErreurTypeOrd
//   bool            true only for JSON true
//   date-time       ISO-8601; with "Z" or an offset an instant in UTC, without one local
//                   time (a date alone is local midnight)
//   nested object   read only when the value is an object
//   list            read only when the value is a list; elements that are not objects
//                   are skipped
namespace lecture_ord {

using Json = nlohmann::ordered_json;

// A value of the wrong kind where a number (or an object) was required: the whole record
// is unreadable.
class ErreurTypeOrd final : public std::runtime_error {
public:
    explicit ErreurTypeOrd(const std::string& cle);
    // The key whose value had the wrong kind.
    const std::string& cle() const { return _cle; }

private:
    std::string _cle;
};

// The member `cle` of an object, or nullptr when missing (or `objet` is no object).
const Json* membre(const Json& objet, const char* cle);

QString texte(const Json& objet, const char* cle);
std::optional<QString> texteOuRien(const Json& objet, const char* cle);
bool booleen(const Json& objet, const char* cle);

// Whole numbers, truncated toward zero, within the range of the field.
std::int64_t entier64(const Json& objet, const char* cle, std::int64_t defaut);
std::optional<std::int64_t> entier64OuRien(const Json& objet, const char* cle);
int entier(const Json& objet, const char* cle, int defaut);
std::optional<int> entierOuRien(const Json& objet, const char* cle);
std::optional<double> reelOuRien(const Json& objet, const char* cle);

// A number element of a list as an int: nothing when it is not a number, throws
// ErreurTypeOrd when it is one beyond the range of int.
std::optional<int> entierDe(const Json& valeur, const char* cle);

// The ISO-8601 text of the value, or none when it is no text or does not parse.
std::optional<QDateTime> dateHeureOuRien(const Json& objet, const char* cle);
// The current time in UTC, the default of an instant that is missing.
QDateTime maintenantUtc();

// The value when it is an object, else nullptr.
const Json* objetOuRien(const Json& objet, const char* cle);
// The value when it is a list, else nullptr.
const Json* listeOuRien(const Json& objet, const char* cle);

// Each object element of the list `cle`, read by `lire`; other elements are skipped.
template <typename T, typename F> std::vector<T> liste(const Json& objet, const char* cle, F lire) {
    std::vector<T> elements;
    const Json* valeurs = listeOuRien(objet, cle);
    if (valeurs == nullptr)
        return elements;
    for (const Json& element : *valeurs) {
        if (element.is_object())
            elements.push_back(lire(element));
    }
    return elements;
}

// The object a reader takes: throws ErreurTypeOrd when `objet` is not one.
const Json& exigerObjet(const Json& objet, const char* quoi);

// Name then first name, the empty ones left out, joined by one space.
QString nomComplet(const QString& nom, const QString& prenom);

// Text of a QString as JSON.
inline Json json(const QString& texte) {
    return texte.toStdString();
}

} // namespace lecture_ord
