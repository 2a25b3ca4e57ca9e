// The doctor's prescription list, timed on its model: one more page of 50 rows after 5,000
// already shown, and a restart (the service's rows emptied, 1,000 local rows replaced), both
// as row insertions and removals, never a reset, so the view keeps its place.

#include "donnees/ordonnances/ordonnance.h"
#include "ecrans/ordonnances/medecin/modele_mes_ordonnances.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Builds rows in the short form that the service lists, through the same fromJson as real answers.
// The values cycle so that rows differ: row 93 gets age 3 (93 % 90) and 2 lines (1 + 93 % 4).
std::vector<OrdonnanceResume> lignesServeur(int nombre) {
    std::vector<OrdonnanceResume> lignes;
    lignes.reserve(static_cast<std::size_t>(nombre));
    for (int i = 0; i < nombre; ++i)
        lignes.push_back(
            OrdonnanceResume::fromJson(Json{{"id", "S" + std::to_string(i)},
                                            {"date_emission", "2026-03-05T09:30:00Z"},
                                            {"statut", "valide"},
                                            {"patient_nom", "Patient " + std::to_string(i)},
                                            {"patient_age", i % 90},
                                            {"nb_lignes", 1 + i % 4},
                                            {"premiere_ligne", "Amoxicilline 500 mg"}}));
    return lignes;
}

// Full records, with the patient and the lines nested, where the service's rows are flat. The "L"
// prefix keeps these ids apart from the "S" ids above, and each record is marked en_attente.
std::vector<Ordonnance> lignesLocales(int nombre) {
    std::vector<Ordonnance> lignes;
    lignes.reserve(static_cast<std::size_t>(nombre));
    for (int i = 0; i < nombre; ++i)
        lignes.push_back(Ordonnance::fromJson(
            Json{{"id", "L" + std::to_string(i)},
                 {"date_emission", "2026-03-05T09:30:00Z"},
                 {"expire_le", "2026-06-05T00:00:00Z"},
                 {"statut", "valide"},
                 {"patient", {{"nom", "Patient " + std::to_string(i)}, {"age", 4}}},
                 {"lignes", Json::array({{{"libelle", "Amoxicilline 500 mg"}}})},
                 {"en_attente", true}}));
    return lignes;
}

// One more page of 50 rows after 5,000.
void ajouterUnePage(benchmark::State& etat) {
    const std::vector<OrdonnanceResume> deja = lignesServeur(5000);
    const std::vector<OrdonnanceResume> page = lignesServeur(50);
    for (auto _ : etat) {
        // Each iteration needs a model that already holds the 5,000 rows; filling it happens off
        // the clock, so only the extra page is measured.
        etat.PauseTiming();
        auto modele = std::make_unique<ModeleMesOrdonnances>();
        modele->ajouterServeur(deja);
        // The copy is made while the clock is stopped, so the timed call receives a vector it may
        // take over, and page stays whole for the next iteration.
        std::vector<OrdonnanceResume> suivante = page;
        etat.ResumeTiming();
        modele->ajouterServeur(std::move(suivante));
        benchmark::DoNotOptimize(modele->rowCount());
        etat.PauseTiming();
        // Destroyed by hand while paused: left to the end of the scope, the model would be freed
        // after ResumeTiming and its 5,050 rows counted in the result.
        modele.reset();
        etat.ResumeTiming();
    }
}
BENCHMARK(ajouterUnePage)->Unit(benchmark::kMillisecond);

// A restart: the service's 200 rows go, the 1,000 local rows are replaced by new ones.
void recommencer(benchmark::State& etat) {
    const std::vector<Ordonnance> locales = lignesLocales(1000);
    const std::vector<OrdonnanceResume> serveur = lignesServeur(200);
    for (auto _ : etat) {
        etat.PauseTiming();
        auto modele = std::make_unique<ModeleMesOrdonnances>();
        modele->definirLocales(locales);
        modele->ajouterServeur(serveur);
        // The new rows carry the same ids as the old ones, L0 to L999, since both are copies of
        // one list.
        std::vector<Ordonnance> nouvelles = locales;
        etat.ResumeTiming();
        // Both calls share one timed stretch, so the figure is the cost of the whole restart, with
        // the service's rows removed before the local ones are replaced.
        modele->viderServeur();
        modele->definirLocales(std::move(nouvelles));
        benchmark::DoNotOptimize(modele->rowCount());
        etat.PauseTiming();
        modele.reset();
        etat.ResumeTiming();
    }
}
BENCHMARK(recommencer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the options it knows from argv; anything left over is a mistyped
    // option, and the program stops before measuring.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
