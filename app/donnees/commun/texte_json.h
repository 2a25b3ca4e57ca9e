#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// Text form of a value of the reference-data documents, shared by the records and the
// bulk loads so that both store exactly the same texts.
//   - missing (nullptr) or null: the empty text;
//   - a text: unchanged;
//   - a whole number: its decimal digits (1500 gives "1500");
//   - a decimal number: with at least one fraction digit (1500.0 gives "1500.0"); an
//     infinity (a number beyond a double's range): "Infinity" or "-Infinity";
//   - true / false: "true" / "false"; anything else: its JSON text.
namespace texte_json {

// UTF-8 text of *valeur. The answer points into the value itself when it is a text, else
// into tampon (reused, so a loop over many values allocates nothing once it is large).
std::string_view utf8(const nlohmann::ordered_json* valeur, std::string& tampon);

QString texte(const nlohmann::ordered_json* valeur);

// The member `cle` of an object, or nullptr (also when `objet` is not an object).
const nlohmann::ordered_json* membre(const nlohmann::ordered_json& objet, std::string_view cle);

} // namespace texte_json
