/*
 * Turns table rows into ordered JSON objects, and such objects back into INSERT statements with
 * bound values. For reading, selection() and lire() need the same column list, because values are
 * matched by position alone. For writing, insertion() numbers its placeholders in key order and
 * lierLigne() binds in that order. A caller reusing a prepared insert keeps the keys from cles()
 * and checks each further row with memesCles().
 */
#include "donnees/commun/lignes_base.h"

#include <stdexcept>

namespace lignes_base {

namespace {

bool egauxSansCasse(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        // Folds A to Z only; bytes of accented letters must match exactly.
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

std::string selection(std::span<const Colonne> colonnes) {
    // The text stops after the column names, so the caller appends the FROM clause.
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < colonnes.size(); ++i) {
        if (i > 0)
            sql += ", ";
        sql += colonnes[i].nom;
    }
    return sql;
}

nlohmann::ordered_json lire(const socle::Requete& requete, std::span<const Colonne> colonnes) {
    nlohmann::ordered_json ligne = nlohmann::ordered_json::object();
    auto& objet = ligne.get_ref<nlohmann::ordered_json::object_t&>();
    objet.reserve(colonnes.size());
    for (std::size_t i = 0; i < colonnes.size(); ++i) {
        const int index = static_cast<int>(i);
        nlohmann::ordered_json valeur;
        // A NULL column keeps its key with a JSON null, so each row read has the full set of keys.
        if (!requete.estNul(index)) {
            if (colonnes[i].genre == Genre::entier)
                valeur = requete.entier(index);
            else
                valeur = requete.texteUtf8(index);
        }
        // emplace_back appends without ordered_json's search for an existing key, so the column
        // names must be distinct.
        objet.emplace_back(std::string(colonnes[i].nom), std::move(valeur));
    }
    return ligne;
}

void lierValeur(socle::Requete& requete, int index, const nlohmann::ordered_json& valeur) {
    using T = nlohmann::ordered_json::value_t;
    switch (valeur.type()) {
    case T::null:
    case T::discarded:
        requete.lierNul(index);
        break;
    case T::string:
        requete.lier(index, std::string_view(valeur.get_ref<const std::string&>()));
        break;
    case T::boolean:
        requete.lier(index, std::int64_t{valeur.get<bool>() ? 1 : 0});
        break;
    case T::number_integer:
        requete.lier(index, valeur.get<std::int64_t>());
        break;
    case T::number_unsigned:
        requete.lier(index, static_cast<std::int64_t>(valeur.get<std::uint64_t>()));
        break;
    case T::number_float:
        requete.lier(index, valeur.get<double>());
        break;
    case T::object:
    case T::array:
    case T::binary:
        // The object {"a":1} is bound as the text {"a":1}; dump() throws if a string inside is not
        // valid UTF-8.
        requete.lier(index, std::string_view(valeur.dump()));
        break;
    }
}

std::string insertion(std::string_view table, const nlohmann::ordered_json& ligne,
                      std::span<const Colonne> permises) {
    // An empty object would give "() VALUES ()", which SQLite rejects.
    if (!ligne.is_object() || ligne.empty())
        throw std::invalid_argument("ligne sans colonnes");
    std::string colonnes;
    std::string parametres;
    int index = 0;
    for (const auto& element : ligne.items()) {
        bool connue = false;
        for (const Colonne& colonne : permises) {
            if (egauxSansCasse(colonne.nom, element.key())) {
                connue = true;
                break;
            }
        }
        // Column names cannot be bound as parameters and go into the SQL text itself, so this
        // check must precede the append.
        if (!connue)
            throw std::invalid_argument("colonne inconnue dans une ligne de " + std::string(table));
        if (index > 0) {
            colonnes += ", ";
            parametres += ", ";
        }
        // Raised before use because SQLite numbers parameters from 1: keys a and b give "(a, b)
        // VALUES (?1, ?2)".
        ++index;
        colonnes += element.key();
        parametres += "?" + std::to_string(index);
    }
    return "INSERT INTO " + std::string(table) + " (" + colonnes + ") VALUES (" + parametres + ")";
}

bool memesCles(const nlohmann::ordered_json& a, const std::vector<std::string>& cles) {
    // Equal sizes keep cles[i++] within bounds below.
    if (!a.is_object() || a.size() != cles.size())
        return false;
    std::size_t i = 0;
    for (const auto& [cle, valeur] : a.get_ref<const nlohmann::ordered_json::object_t&>()) {
        // Keys b, a against a saved a, b give false, since binding goes by position. Case counts
        // here, unlike in insertion().
        if (cle != cles[i++])
            return false;
    }
    return true;
}

std::vector<std::string> cles(const nlohmann::ordered_json& ligne) {
    std::vector<std::string> resultat;
    if (!ligne.is_object())
        return resultat;
    for (const auto& [cle, valeur] : ligne.get_ref<const nlohmann::ordered_json::object_t&>())
        resultat.push_back(cle);
    return resultat;
}

void lierLigne(socle::Requete& requete, const nlohmann::ordered_json& ligne) {
    // The row must be an object, otherwise get_ref throws.
    int index = 1;
    for (const auto& [cle, valeur] : ligne.get_ref<const nlohmann::ordered_json::object_t&>())
        lierValeur(requete, index++, valeur);
}

std::int64_t premierEntier(socle::BaseDonnees& base, std::string_view sql) {
    socle::Requete requete = base.preparer(sql);
    // A result of 0 can mean either no row or a stored 0.
    return requete.etape() ? requete.entier(0) : 0;
}

} // namespace lignes_base
