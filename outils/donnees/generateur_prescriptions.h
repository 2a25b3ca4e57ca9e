#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

// Sample prescriptions and templates of the stand-in prescription service, written with
// medicines of the generated base, so that a line's name, substance and authorisation
// number match what the catalogue shows.
namespace generateur_prescriptions {

// Up to `nombre` prescription lines made from the medicines of the base document at `fichier`
// whose texts are all readable, spread over the base: objects with the keys "libelle", "dci",
// "forme", "conditionnement", "amm", "code_atc", "posologie", "duree", "quantite",
// "non_substituable", "texte_libre". A missing or unreadable base gives a few fixed lines.
std::vector<nlohmann::ordered_json> lignesCatalogue(const std::filesystem::path& fichier,
                                                    std::size_t nombre);

// `nombre` prescriptions of one doctor, oldest first, each:
//   {"id", "pin", "cle_client", "patient", "renouvellements", "lignes", "emise_il_y_a" (seconds),
//    "annulation" (reason; only for a cancelled one),
//    "delivrances": [{"apres" (seconds after the issue), "lignes": [{"ordre", "quantite",
//                     "substitue_par"}]}]}
// The dispensings follow the rounds: every line of a round before the next round starts.
nlohmann::ordered_json ordonnances(const std::vector<nlohmann::ordered_json>& catalogue, int nombre,
                                   std::uint32_t graine);

// A few templates: [{"nom", "lignes"}].
nlohmann::ordered_json modeles(const std::vector<nlohmann::ordered_json>& catalogue);

// Days between the end of a dispensing round and the first day of the next one.
inline constexpr int joursEntreTours = 28;
// Days a prescription stays valid.
inline constexpr int joursValidite = 90;

} // namespace generateur_prescriptions
