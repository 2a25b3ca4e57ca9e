// service_local: the loopback stand-in for the maker's web services.
//
//   service_local [--donnees <dossier>] [--port <n>] [--simuler <chemin>=<mode>]...
//                 [--journal] [--arret-sur-stdin]
//
// Prints one line "PORT <n>" on standard output once it listens on 127.0.0.1, then
// serves until SIGTERM or SIGINT (or, with --arret-sur-stdin, until standard input
// closes, so that it never outlives the test that started it).

#include "serveur_local.h"

#include <charconv>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

#ifndef SORVANE_DONNEES_SERVICE
#error "SORVANE_DONNEES_SERVICE must name the default data folder"
#endif

namespace {

struct Options {
    std::filesystem::path donnees = SORVANE_DONNEES_SERVICE;
    int port = 0;
    std::vector<std::pair<std::string, ModeSimulation>> simulations;
    bool journal = false;
    bool arretSurStdin = false;
};

void afficherUsage(std::ostream& flux) {
    flux << "Usage : service_local [--donnees <dossier>] [--port <n>] [--simuler "
            "<chemin>=<mode>]...\n"
            "                      [--journal] [--arret-sur-stdin]\n"
            "Modes : normal, erreur500, json_malforme, bom, double_encodage, bloque, lent:<ms>,\n"
            "        filet:<octets>/<ms>\n"
            "Le chemin \"*\" vaut pour tous les documents sans mode propre.\n";
}

// Returns the options, or the exit code when the program must stop here.
std::variant<Options, int> lireOptions(int argc, char** argv) {
    Options options;
    const auto echec = [](const std::string& message) {
        std::cerr << "service_local: " << message << '\n';
        afficherUsage(std::cerr);
        return 2;
    };

    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool avecValeur =
            option == "--donnees" || option == "--port" || option == "--simuler";
        if (avecValeur && i + 1 >= argc)
            return echec("valeur manquante après " + option);

        if (option == "--aide" || option == "--help") {
            afficherUsage(std::cout);
            return 0;
        } else if (option == "--donnees") {
            options.donnees = argv[++i];
        } else if (option == "--port") {
            const std::string valeur = argv[++i];
            const auto [fin, erreur] =
                std::from_chars(valeur.data(), valeur.data() + valeur.size(), options.port);
            if (erreur != std::errc{} || fin != valeur.data() + valeur.size() || options.port < 0 ||
                options.port > 65535)
                return echec("port invalide : " + valeur);
        } else if (option == "--simuler") {
            const std::string valeur = argv[++i];
            const auto egal = valeur.rfind('=');
            const auto mode = egal == std::string::npos
                                  ? std::nullopt
                                  : ModeSimulation::depuisTexte(valeur.substr(egal + 1));
            const std::string chemin =
                egal == std::string::npos
                    ? std::string()
                    : TableSimulations::normaliserChemin(valeur.substr(0, egal));
            if (!mode || chemin.empty())
                return echec("simulation invalide : " + valeur);
            options.simulations.emplace_back(chemin, *mode);
        } else if (option == "--journal") {
            options.journal = true;
        } else if (option == "--arret-sur-stdin") {
            options.arretSurStdin = true;
        } else {
            return echec("option inconnue : " + option);
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const auto lues = lireOptions(argc, argv);
    if (const int* code = std::get_if<int>(&lues))
        return *code;
    const Options& options = std::get<Options>(lues);

    std::error_code erreur;
    const std::filesystem::path racine = std::filesystem::canonical(options.donnees, erreur);
    if (erreur || !std::filesystem::is_directory(racine)) {
        std::cerr << "service_local: dossier de données introuvable : " << options.donnees.string()
                  << '\n';
        return 2;
    }

    // Stop signals are taken by one thread with sigwait; every other thread, created
    // after this point, inherits the mask. A closed client socket must not kill the process.
    sigset_t signauxArret;
    sigemptyset(&signauxArret);
    sigaddset(&signauxArret, SIGTERM);
    sigaddset(&signauxArret, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signauxArret, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    TableSimulations simulations;
    for (const auto& [chemin, mode] : options.simulations)
        simulations.definir(chemin, mode);

    ServeurLocal serveur(racine, simulations, options.journal);
    const int port = serveur.lier(options.port);
    if (port <= 0) {
        std::cerr << "service_local: impossible d'écouter sur 127.0.0.1:" << options.port << '\n';
        return 1;
    }
    std::cout << "PORT " << port << std::endl;

    std::thread attenteSignal([&serveur, signauxArret] {
        int signal = 0;
        sigwait(&signauxArret, &signal);
        serveur.arreter();
    });

    if (options.arretSurStdin) {
        // Touches nothing but the process, so it may outlive main.
        std::thread([] {
            char tampon[256];
            while (read(STDIN_FILENO, tampon, sizeof tampon) > 0) {
            }
            kill(getpid(), SIGTERM);
        }).detach();
    }

    std::promise<bool> resultat;
    std::future<bool> finEcoute = resultat.get_future();
    std::thread ecoute([&serveur, &resultat] {
        const bool ok = serveur.ecouter();
        resultat.set_value(ok);
        if (!ok)
            kill(getpid(), SIGTERM);
    });

    attenteSignal.join();

    // Idle keep-alive connections hold their worker for a few seconds; do not wait for them.
    if (finEcoute.wait_for(std::chrono::milliseconds(500)) != std::future_status::ready) {
        std::cout.flush();
        std::cerr.flush();
        std::_Exit(0);
    }
    ecoute.join();
    if (!finEcoute.get()) {
        std::cerr << "service_local: le serveur s'est arrêté sur une erreur\n";
        return 1;
    }
    return 0;
}
