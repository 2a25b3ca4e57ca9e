#pragma once

#include <string>
#include <string_view>
#include <vector>

// Small UTF-8 text helpers for the French sample data. Only the letters that French (and
// the names of the data) use are handled: ASCII and the accented letters of Latin-1, plus
// œ and Œ.
namespace texte {

// Upper case: "Comprimé" gives "COMPRIMÉ".
std::string majuscules(std::string_view texte);
// Lower case, same letters.
std::string minuscules(std::string_view texte);
// First letter upper case: "paracétamol" gives "Paracétamol", "éthanol" gives "Éthanol".
std::string capitaliser(std::string_view texte);
// Accents removed: "Pharmacie de l'Espérance" gives "Pharmacie de l'Esperance".
std::string sansAccents(std::string_view texte);
// Each byte taken as a Latin-1 character and written again in UTF-8, as a wrong character-set
// conversion does: "é" (C3 A9) becomes "Ã©" (C3 83 C2 A9).
std::string doublementEncode(std::string_view texte);
// Whether every character is at most U+00FF (so a doubly encoded copy can be repaired).
bool toutEnLatin1(std::string_view texte);
// Lower-case ASCII slug: "Hôpital Régional de Bertoua" gives "hopital-regional-de-bertoua".
std::string identifiant(std::string_view texte);
// Splits at every occurrence of the separator.
std::vector<std::string> decouper(std::string_view texte, char separateur);
std::string joindre(const std::vector<std::string>& parties, std::string_view separateur);

} // namespace texte
