#pragma once

#include "mode_simulation.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

// The run-time state shared by the request threads: the simulated mode of each
// document, how often each one was asked for, and the stop flag that wakes every
// held answer.
class TableSimulations final {
public:
    // The mode set for "*" applies to every document without a mode of its own.
    static constexpr const char* tousLesChemins = "*";

    // "medBaseJSON.php", "/medBaseJSON.php" and "/apps/sorvane/API/medBaseJSON.php"
    // all name the same document.
    static std::string normaliserChemin(std::string chemin);

    void definir(const std::string& chemin, ModeSimulation mode);
    void reinitialiser(bool compteursAussi);
    ModeSimulation mode(const std::string& chemin) const;

    void compter(const std::string& chemin);
    unsigned long compteur(const std::string& chemin) const;

    // Holds the caller while the document is in "bloque" mode. False once the server stops.
    bool attendreFinBlocage(const std::string& chemin);
    // Holds the caller for delai, or less if the document's mode changes. False once the server
    // stops.
    bool attendreDelai(const std::string& chemin, ModeSimulation modeCourant,
                       std::chrono::milliseconds delai);

    void arreter();
    bool arrete() const;

private:
    ModeSimulation modeVerrouille(const std::string& chemin) const;

    mutable std::mutex m_verrou;
    std::condition_variable m_changement;
    std::map<std::string, ModeSimulation> m_modes;
    std::map<std::string, unsigned long> m_compteurs;
    bool m_arret = false;
};
