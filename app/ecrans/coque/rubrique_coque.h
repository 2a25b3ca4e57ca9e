#pragma once

namespace coque_large {

// The sections of the wide shell, in the order of their slots.
enum class Rubrique {
    medicaments,
    pharmacies,
    infrastructures,
    medecin,
    pharmacie,
    verifier,
    actualites,
    solutions,
    sources,
};

} // namespace coque_large
