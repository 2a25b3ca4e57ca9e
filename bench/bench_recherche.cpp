// The search of the wide medicine browser, timed: opening (the search keys, the INN order
// and the first list of every record) and one keystroke (folding the query, filtering
// every key, resetting the list's rows), next to a plain scan of the same strings as the
// floor. For the shipped base (6,000 medicines) and one ten times larger.

#include "catalogue_bench.h"
#include "donnees/medicaments/index_medicaments.h"
#include "donnees/medicaments/medicament.h"
#include "ecrans/liste_fiche/modele_liste_bureau.h"

#include <benchmark/benchmark.h>

namespace {

using catalogue_bench::catalogue;

// What a user types, one keystroke per iteration.
const QStringList frappes{u"p"_qs,     u"pa"_qs,     u"par"_qs,     u"para"_qs,
                          u"parac"_qs, u"paracé"_qs, u"paracét"_qs, u"amox"_qs};

void ouverture(benchmark::State& etat, int taille) {
    const QList<Medicament>& source = catalogue(taille);
    for (auto _ : etat) {
        QList<Medicament> liste = source;
        liste.detach(); // a new list object, as a new base gives
        IndexMedicaments index;
        index.preparer(liste);
        ModeleListeBureau modele;
        modele.definir(static_cast<int>(index.source().medicaments.size()), 62);
        benchmark::DoNotOptimize(modele.rowCount());
    }
}

void frappe(benchmark::State& etat, int taille) {
    IndexMedicaments index;
    index.preparer(catalogue(taille));
    ModeleListeBureau modele;
    qsizetype i = 0;
    for (auto _ : etat) {
        const QString& requete = frappes[i++ % frappes.size()];
        const std::optional<QList<int>> indices =
            IndexMedicaments::filtrer(index.source().cles, requete);
        modele.definir(static_cast<int>(indices ? indices->size() : taille), 62);
        benchmark::DoNotOptimize(modele.rowCount());
    }
}

// The floor: one substring test per record on the same strings, nothing folded, nothing
// kept.
void balayage(benchmark::State& etat, int taille) {
    QStringList textes;
    for (const Medicament& m : catalogue(taille))
        textes.append(m.nom() + u'\n' + m.dci());
    qsizetype i = 0;
    for (auto _ : etat) {
        const QString& requete = frappes[i++ % frappes.size()];
        int trouves = 0;
        for (const QString& texte : std::as_const(textes))
            trouves += texte.contains(requete) ? 1 : 0;
        benchmark::DoNotOptimize(trouves);
    }
}

} // namespace

int main(int argc, char** argv) {
    return catalogue_bench::lancer(
        argc, argv, "bench_recherche", [](int taille, const catalogue_bench::Nommer& nommer) {
            benchmark::RegisterBenchmark(nommer("Ouverture").c_str(), ouverture, taille)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(nommer("Frappe").c_str(), frappe, taille)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(nommer("BalayageSimple").c_str(), balayage, taille)
                ->Unit(benchmark::kMillisecond);
        });
}
