// The medicine picker of the prescription editor, timed: one keystroke that matches nothing
// in the catalogue (every search key scanned, the slowest keystroke there is), and the
// first keystroke over a new catalogue list (its keys folded once, then scanned). For the
// shipped base (6,000 medicines) and one ten times larger. Aim: a keystroke under 16 ms.

#include "helpers/json_utils.h"
#include "medicaments/medicament.h"
#include "ordonnances/choisir_medicament_page.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <iostream>
#include <map>

namespace {

const std::map<int, const char*> fichiersBases = {{6000, SORVANE_BASE_6000},
                                                  {60000, SORVANE_BASE_60000}};

const QList<Medicament>& catalogue(int taille) {
    static std::map<int, QList<Medicament>> charges;
    auto trouve = charges.find(taille);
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
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (const auto& [taille, chemin] : fichiersBases) {
        if (!QFile::exists(QString::fromUtf8(chemin))) {
            std::cerr << "bench_choix_medicament: base introuvable : " << chemin << '\n';
            return 1;
        }
        const auto nommer = [taille = taille](const char* nom) {
            return std::string(nom) + "/" + std::to_string(taille);
        };
        benchmark::RegisterBenchmark(nommer("FrappeSansResultat").c_str(), frappeSansResultat,
                                     taille)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(nommer("PremiereFrappe").c_str(), premiereFrappe, taille)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
