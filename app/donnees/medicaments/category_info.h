#pragma once

#include "donnees/medicaments/medicament.h"

#include <QList>
#include <QMap>
#include <QString>

// The records of one main category, by sub-class text (the record's exact class text, or
// "Non classifié"), sub-classes in code-unit order, records sorted by name.
using SousClasses = QMap<QString, QList<Medicament>>;

// One main therapeutic category of the category summary. Immutable.
class CategoryInfo final {
public:
    CategoryInfo() = default;
    CategoryInfo(int nombreSousClasses, int totalMedicaments, SousClasses sousClasses);

    // How many sub-classes the category holds.
    int nombreSousClasses() const { return _nombreSousClasses; }
    // How many records its sub-classes hold in all.
    int totalMedicaments() const { return _totalMedicaments; }
    const SousClasses& sousClasses() const { return _sousClasses; }

private:
    int _nombreSousClasses = 0;
    int _totalMedicaments = 0;
    SousClasses _sousClasses;
};
