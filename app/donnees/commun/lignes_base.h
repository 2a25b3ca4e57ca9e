#pragma once

#include "noyau/base_donnees.h"

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Row maps of the catalogue's tables: reading a row into a JSON object keyed by column
// name, and inserting a row map whose keys name the columns.
namespace lignes_base {

enum class Genre { texte, entier };

struct Colonne {
    std::string_view nom;
    Genre genre;
};

// "SELECT a, b, c" of the columns, in their order.
std::string selection(std::span<const Colonne> colonnes);

// The current row of a statement made by selection(): the columns in order, each a text,
// a whole number or null.
nlohmann::ordered_json lire(const socle::Requete& requete, std::span<const Colonne> colonnes);

// Binds one value of a row map as it is: text, whole number, decimal, null; a boolean as
// 1 or 0; an object or list as its JSON text.
void lierValeur(socle::Requete& requete, int index, const nlohmann::ordered_json& valeur);

// "INSERT INTO <table> (k1, k2, …) VALUES (?1, ?2, …)" for the keys of a row map. Only
// known column names are accepted (compared without regard to case, as SQLite does), so
// the keys of a map never change what the statement does; throws std::invalid_argument
// for any other key, or for a map that is not a non-empty object.
std::string insertion(std::string_view table, const nlohmann::ordered_json& ligne,
                      std::span<const Colonne> permises);

// Whether two row maps have the same keys in the same order (then one prepared insert
// serves both).
bool memesCles(const nlohmann::ordered_json& a, const std::vector<std::string>& cles);
std::vector<std::string> cles(const nlohmann::ordered_json& ligne);

// Binds every value of a row map, in key order, from parameter 1.
void lierLigne(socle::Requete& requete, const nlohmann::ordered_json& ligne);

// The integer of the first column of the first row of a statement, 0 when there is none.
std::int64_t premierEntier(socle::BaseDonnees& base, std::string_view sql);

} // namespace lignes_base
