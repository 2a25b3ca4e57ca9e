// The medicine picker of the prescription editor, timed: one keystroke that matches nothing
// in the catalogue (every search key scanned, the slowest keystroke there is), and the
// first keystroke over a new catalogue list (its keys folded once, then scanned). For the
// shipped base (6,000 medicines) and one ten times larger. Aim: a keystroke under 16 ms.

#include "catalogue_bench.h"
#include "donnees/medicaments/medicament.h"
#include "ecrans/ordonnances/editeur/choisir_medicament_page.h"

#include <benchmark/benchmark.h>

namespace {

using catalogue_bench::catalogue;

// Queries found nowhere, accented and not, one per iteration.
const QStringList sansResultat{QStringLiteral("zzqx"), QStringLiteral("xqzé"),
                               QStringLiteral("wwkkj"), QStringLiteral("QZXÈ")};

void frappeSansResultat(benchmark::State& etat, int taille) {
    const QList<Medicament>& source = catalogue(taille);
    (void)choisir_medicament::cles(source);
    qsizetype i = 0;
    for (auto _ : etat) {
        const QList<Medicament> trouves =
            choisir_medicament::chercher(source, sansResultat[i++ % sansResultat.size()]);
        if (!trouves.isEmpty())
            etat.SkipWithError("a query meant to match nothing matched");
        benchmark::DoNotOptimize(trouves.size());
    }
}

void premiereFrappe(benchmark::State& etat, int taille) {
    const QList<Medicament>& source = catalogue(taille);
    for (auto _ : etat) {
        etat.PauseTiming();
        QList<Medicament> liste = source;
        liste.detach(); // a new list object, as a newly saved base gives
        etat.ResumeTiming();
        const QList<Medicament> trouves = choisir_medicament::chercher(liste, sansResultat[0]);
        benchmark::DoNotOptimize(trouves.size());
    }
}

} // namespace

int main(int argc, char** argv) {
    return catalogue_bench::lancer(
        argc, argv, "bench_choix_medicament",
        [](int taille, const catalogue_bench::Nommer& nommer) {
            benchmark::RegisterBenchmark(nommer("FrappeSansResultat").c_str(), frappeSansResultat,
                                         taille)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(nommer("PremiereFrappe").c_str(), premiereFrappe, taille)
                ->Unit(benchmark::kMillisecond);
        });
}
