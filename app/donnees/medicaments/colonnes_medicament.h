#pragma once

#include "donnees/medicaments/medicament.h"

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// Where each stored field of a Medicament comes from and goes to: its key in the
// medicine-base document, its key in the row map of medicaments_table (the order of the
// table) and its key in a favourites row. Shared by the record and the bulk load.
namespace colonnes_medicament {

struct Colonne {
    std::string_view cleDocument;
    std::string_view cleLigne;          // key of toMap(); SQLite reads it without regard to case
    std::string_view colonneBase;       // lower-case column name (fromDbRow)
    bool favori;                        // one of the eleven texts of a favourites row
    QString Medicament::Champs::*texte; // nullptr for fabricantDifferent
};

inline constexpr std::size_t nombre = 20;
inline constexpr std::size_t indexFabricantDifferent = 15;
inline constexpr std::size_t indexPrixSource = 18;
// Index, in valeursDocument(), of "PrixIndicatif", which has no column of its own.
inline constexpr std::size_t indexPrixIndicatif = nombre;

using C = Medicament::Champs;
inline constexpr std::array<Colonne, nombre> colonnes = {{
    {"Nom", "nom", "nom", true, &C::nom},
    {"DCI", "dci", "dci", true, &C::dci},
    {"ClasseMed", "classe", "classe", true, &C::classe},
    {"Forme", "forme", "forme", true, &C::forme},
    {"Conditionnement", "conditionnement", "conditionnement", true, &C::conditionnement},
    {"IconeConditionnement", "iconeConditionnement", "iconeconditionnement", true,
     &C::iconeConditionnement},
    {"PrixPublic", "prixPublic", "prixpublic", true, &C::prixPublic},
    {"Effets", "effets", "effets", true, &C::effets},
    {"Interactions", "interactions", "interactions", true, &C::interactions},
    {"Particularites", "particularites", "particularites", true, &C::particularites},
    {"Laboratoire", "laboratoire", "laboratoire", true, &C::laboratoire},
    {"AMM", "amm", "amm", false, &C::amm},
    {"DateAutorisation", "dateautorisation", "dateautorisation", false, &C::dateAutorisation},
    {"FinAMM", "finamm", "finamm", false, &C::finAmm},
    {"Fabricant", "fabricant", "fabricant", false, &C::fabricant},
    {"FabricantDifferent", "fabricantdifferent", "fabricantdifferent", false, nullptr},
    {"CorrespondanceDPML", "correspondancedpml", "correspondancedpml", false,
     &C::correspondanceDpml},
    {"CodeATC", "codeatc", "codeatc", false, &C::codeAtc},
    {"PrixSource", "prixsource", "prixsource", false, &C::prixSource},
    {"NoticeId", "noticeid", "noticeid", false, &C::noticeId},
}};

// The column index of a key of a document object, indexPrixIndicatif for
// "PrixIndicatif", above it for any other key.
std::size_t indexCle(std::string_view cle);

// The values of one document object in column order, read in one pass over the object
// (plus "PrixIndicatif" at indexPrixIndicatif); nullptr where a key is missing.
using ValeursDocument = std::array<const nlohmann::ordered_json*, nombre + 1>;
void valeursDocument(const nlohmann::ordered_json& objet, ValeursDocument& valeurs);

// The document's rules for the two special fields.
bool fabricantDifferent(const ValeursDocument& valeurs);
bool prixIndicatif(const ValeursDocument& valeurs);

// "indicatif", the stored text of an indicative price.
inline constexpr std::string_view prixSourceIndicatif = "indicatif";

// One document object as its row of medicaments_table: the stored texts in column order
// (textes[indexFabricantDifferent] is unused) and fabricantdifferent, with the rules of
// Medicament::fromJson. The texts are views: they hold while the object and the buffers
// they were read into do.
struct LigneDocument {
    std::array<std::string_view, nombre> textes;
    bool fabricantDifferent = false;
};

// The row of one document object; `valeurs` and `tampons` are reused from one object to
// the next, so that a long list allocates nothing once they are large.
void ligneDocument(const nlohmann::ordered_json& objet, ValeursDocument& valeurs,
                   std::array<std::string, nombre>& tampons, LigneDocument& ligne);

} // namespace colonnes_medicament
