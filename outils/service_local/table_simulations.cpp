/*
 * Keeps modes and counters under a single mutex and lets request threads sleep until something
 * changes. Paths are normalised into keys on entry, so different spellings share one entry. A
 * change of mode, or the stop, is made under m_verrou and then announced to all waiters through
 * m_changement; each waiter checks its own document again and sleeps on if nothing changed for it.
 */
#include "table_simulations.h"

#include <string_view>

std::string TableSimulations::normaliserChemin(std::string chemin) {
    constexpr std::string_view base = "apps/sorvane/API/";
    while (chemin.starts_with('/'))
        chemin.erase(0, 1);
    // base has no leading slash, so the loop above has to run first.
    if (chemin.starts_with(base))
        chemin.erase(0, base.size());
    return chemin;
}

void TableSimulations::definir(const std::string& chemin, ModeSimulation mode) {
    {
        std::lock_guard verrou(m_verrou);
        const std::string cle = normaliserChemin(chemin);
        if (mode.type == ModeSimulation::Type::Normal && cle != tousLesChemins)
            m_modes.erase(cle);
        else
            m_modes[cle] = mode;
    }
    m_changement.notify_all();
}

void TableSimulations::reinitialiser(bool compteursAussi) {
    {
        std::lock_guard verrou(m_verrou);
        m_modes.clear();
        if (compteursAussi)
            m_compteurs.clear();
    }
    m_changement.notify_all();
}

ModeSimulation TableSimulations::mode(const std::string& chemin) const {
    std::lock_guard verrou(m_verrou);
    return modeVerrouille(normaliserChemin(chemin));
}

// Call with m_verrou held and a normalised key. The wait predicates use this rather than mode(),
// which would lock the same non-recursive mutex again.
ModeSimulation TableSimulations::modeVerrouille(const std::string& cle) const {
    if (const auto it = m_modes.find(cle); it != m_modes.end())
        return it->second;
    if (const auto it = m_modes.find(tousLesChemins); it != m_modes.end())
        return it->second;
    return {};
}

void TableSimulations::compter(const std::string& chemin) {
    std::lock_guard verrou(m_verrou);
    ++m_compteurs[normaliserChemin(chemin)];
}

unsigned long TableSimulations::compteur(const std::string& chemin) const {
    std::lock_guard verrou(m_verrou);
    // find, unlike [], adds no entry for a path that was never counted.
    const auto it = m_compteurs.find(normaliserChemin(chemin));
    return it == m_compteurs.end() ? 0 : it->second;
}

bool TableSimulations::attendreFinBlocage(const std::string& chemin) {
    const std::string cle = normaliserChemin(chemin);
    std::unique_lock verrou(m_verrou);
    m_changement.wait(verrou, [&] {
        return m_arret || modeVerrouille(cle).type != ModeSimulation::Type::Bloque;
    });
    return !m_arret;
}

bool TableSimulations::attendreDelai(const std::string& chemin, ModeSimulation modeCourant,
                                     std::chrono::milliseconds delai) {
    const std::string cle = normaliserChemin(chemin);
    std::unique_lock verrou(m_verrou);
    // The predicate is also tested before sleeping, so a change made just before the call is not
    // missed.
    m_changement.wait_for(verrou, delai,
                          [&] { return m_arret || modeVerrouille(cle) != modeCourant; });
    return !m_arret;
}

void TableSimulations::arreter() {
    {
        std::lock_guard verrou(m_verrou);
        // No method sets this back, so later waits return false at once, even after reinitialiser.
        m_arret = true;
    }
    m_changement.notify_all();
}

bool TableSimulations::arrete() const {
    std::lock_guard verrou(m_verrou);
    return m_arret;
}
