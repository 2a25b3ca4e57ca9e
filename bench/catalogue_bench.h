#pragma once

#include "donnees/medicaments/medicament.h"

#include <QList>
#include <functional>
#include <string>

// The generated catalogues the medicine benchmarks run on: the shipped base (6,000
// medicines) and one ten times larger, generated into the build folder.
namespace catalogue_bench {

// The medicines of the base of that size, read once per run.
const QList<Medicament>& catalogue(int taille);

// A benchmark's name for one base size: "<nom>/<taille>".
using Nommer = std::function<std::string(const char* nom)>;

// The whole main of a benchmark program over both bases: checks that their files exist
// (else says which is missing and answers 1), registers the benchmarks of each size
// through enregistrer, and runs them.
int lancer(int argc, char** argv, const char* programme,
           const std::function<void(int taille, const Nommer& nommer)>& enregistrer);

} // namespace catalogue_bench
