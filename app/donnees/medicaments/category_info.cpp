/*
 * Stores the two counts as given and moves the sub-class map into place.
 */
#include "donnees/medicaments/category_info.h"

#include <utility>

CategoryInfo::CategoryInfo(int nombreSousClasses, int totalMedicaments, SousClasses sousClasses)
    : _nombreSousClasses(nombreSousClasses), _totalMedicaments(totalMedicaments),
      _sousClasses(std::move(sousClasses)) {}
