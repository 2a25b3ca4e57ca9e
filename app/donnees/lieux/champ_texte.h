#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <string_view>

// Strict reading of the text fields of the directory and rota documents and of their
// table rows. Every failure is a std::invalid_argument naming the key, never a silent
// default: one bad value makes the whole document fail.
namespace champ_texte {

// Throws unless `valeur` is a JSON object; `quoi` names it in the message.
void exigerObjet(const nlohmann::ordered_json& valeur, std::string_view quoi);

// The text under `cle`: "" when the key is missing or null; any other value that is not a
// text (number, boolean, list, object) throws.
QString texteOuVide(const nlohmann::ordered_json& objet, std::string_view cle);

// The text under `cle` of a table row, or of a document object whose keys are all
// required: missing, null or any value that is not a text throws.
QString texteExige(const nlohmann::ordered_json& ligne, std::string_view cle);

} // namespace champ_texte
