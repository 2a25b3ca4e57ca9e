#pragma once

#include "ordonnances_locales.h"
#include "table_simulations.h"

#include <filesystem>
#include <httplib.h>
#include <optional>
#include <string>

// The HTTP side of the stand-in: documents under "/apps/sorvane/API/" read from the
// data folder, and the control endpoints under "/_controle/" that tests use to set
// failures and read the request counters. Listens on 127.0.0.1 only.
class ServeurLocal final {
public:
    ServeurLocal(std::filesystem::path racine, TableSimulations& simulations, bool journal);
    ServeurLocal(const ServeurLocal&) = delete;
    ServeurLocal& operator=(const ServeurLocal&) = delete;

    // Binds 127.0.0.1:port (0: a free port). Returns the bound port, or -1.
    int lier(int port);
    // Serves until arreter(). False if the server could not run.
    bool ecouter();
    // Wakes every held answer and stops listening. Safe from any thread.
    void arreter();

private:
    void servirDocument(const httplib::Request& requete, httplib::Response& reponse);
    void servirEnFilet(const std::string& relatif, ModeSimulation mode, std::string corps,
                       const char* type, httplib::Response& reponse);
    void simuler(const std::string& corps, httplib::Response& reponse);
    void reinitialiser(const std::string& corps, httplib::Response& reponse);
    void lireCompteur(const httplib::Request& requete, httplib::Response& reponse);

    // The file a relative path names, if it is a regular file inside the data folder.
    std::optional<std::filesystem::path> resoudre(const std::string& relatif) const;

    std::filesystem::path m_racine;
    TableSimulations& m_simulations;
    OrdonnancesLocales m_ordonnances;
    httplib::Server m_serveur;
};
