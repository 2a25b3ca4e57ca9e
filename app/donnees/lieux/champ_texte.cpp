/*
 * Reads text members of JSON objects and throws on a wrong shape. Both readers check for an
 * object, then search the key, then check the type; membre() and enTexte() rely on that order.
 */
#include "donnees/lieux/champ_texte.h"

#include <stdexcept>
#include <string>

namespace champ_texte {

namespace {

// Compares the keys one by one. The pointer leads into `objet` and lives no longer than it;
// nullptr means that the key is missing, not that its value is null.
const nlohmann::ordered_json* membre(const nlohmann::ordered_json& objet, std::string_view cle) {
    for (const auto& [nom, valeur] : objet.get_ref<const nlohmann::ordered_json::object_t&>()) {
        if (nom == cle)
            return &valeur;
    }
    return nullptr;
}

// Passing the length keeps what follows an embedded NUL character.
QString enTexte(const nlohmann::ordered_json& valeur) {
    const std::string& utf8 = valeur.get_ref<const std::string&>();
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

[[noreturn]] void leverPasTexte(std::string_view cle, const nlohmann::ordered_json& valeur) {
    throw std::invalid_argument("\"" + std::string(cle) + "\" n'est pas un texte (" +
                                valeur.type_name() + ")");
}

} // namespace

void exigerObjet(const nlohmann::ordered_json& valeur, std::string_view quoi) {
    if (!valeur.is_object())
        throw std::invalid_argument(std::string(quoi) + " n'est pas un objet JSON (" +
                                    valeur.type_name() + ")");
}

QString texteOuVide(const nlohmann::ordered_json& objet, std::string_view cle) {
    exigerObjet(objet, "l'élément");
    const nlohmann::ordered_json* valeur = membre(objet, cle);
    if (valeur == nullptr || valeur->is_null())
        return QString();
    if (!valeur->is_string())
        leverPasTexte(cle, *valeur);
    return enTexte(*valeur);
}

QString texteExige(const nlohmann::ordered_json& ligne, std::string_view cle) {
    exigerObjet(ligne, "la ligne");
    const nlohmann::ordered_json* valeur = membre(ligne, cle);
    if (valeur == nullptr)
        throw std::invalid_argument("\"" + std::string(cle) + "\" absent");
    // A null value ends here too: its message says (null), while a missing key says "absent".
    if (!valeur->is_string())
        leverPasTexte(cle, *valeur);
    return enTexte(*valeur);
}

} // namespace champ_texte
