/*
 * Finds, loads and shares the medicine bases, and runs a benchmark program over them. One table
 * ties each size to a path set at build time. lancer walks it to check the files and register
 * benchmarks, while catalogue parses a base only when it is first asked for.
 */
#include "catalogue_bench.h"

#include "donnees/commun/json_utils.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <iostream>
#include <map>
#include <stdexcept>

namespace catalogue_bench {

namespace {

const std::map<int, const char*> fichiersBases = {{6000, SORVANE_BASE_6000},
                                                  {60000, SORVANE_BASE_60000}};

} // namespace

const QList<Medicament>& catalogue(int taille) {
    static std::map<int, QList<Medicament>> charges;
    auto trouve = charges.find(taille);
    // A size missing from the table makes at() throw. Loading a second size leaves references to
    // the first valid, as a std::map never moves its entries.
    if (trouve == charges.end()) {
        QFile fichier(QString::fromUtf8(fichiersBases.at(taille)));
        if (!fichier.open(QIODevice::ReadOnly))
            throw std::runtime_error("base introuvable");
        const auto document = json_utils::decodeJsonBytes(fichier.readAll());
        QList<Medicament> liste;
        for (const auto& objet : document["medicaments"])
            liste.append(Medicament::fromJson(objet));
        trouve = charges.emplace(taille, std::move(liste)).first;
    }
    return trouve->second;
}

int lancer(int argc, char** argv, const char* programme,
           const std::function<void(int taille, const Nommer& nommer)>& enregistrer) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Smallest size first, in key order. Benchmarks run only after this loop, so one missing file
    // stops the program before any measurement.
    for (const auto& [taille, chemin] : fichiersBases) {
        if (!QFile::exists(QString::fromUtf8(chemin))) {
            std::cerr << programme << ": base introuvable : " << chemin << '\n';
            return 1;
        }
        // The size is copied into the lambda; "Frappe" becomes "Frappe/6000".
        enregistrer(taille, [taille = taille](const char* nom) {
            return std::string(nom) + "/" + std::to_string(taille);
        });
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace catalogue_bench
