#pragma once

#include "donnees/medicaments/category_info.h"
#include "donnees/medicaments/medicament.h"

#include <QList>
#include <QMap>
#include <QString>

// Sorting of the catalogue into main therapeutic categories and their sub-classes, by two
// fixed keyword tables: one matched against the class text of a record, the other against
// its INN and, failing that, its trade name. Plain values in and out, no shared mutable
// state: every function may run on any thread.
namespace categories {

// Main category -> its sub-classes, both in code-unit order.
using MedicamentsParCategorie = QMap<QString, SousClasses>;
// Main category -> its summary, in code-unit order.
using ResumeCategories = QMap<QString, CategoryInfo>;

// "Autres": the main category of a record that no keyword matches.
QString autres();
// "Non classifié": the sub-class of a record whose class text is empty.
QString nonClassifie();

// The main category of one record: the first category, in table order, one of whose
// keywords is a substring of the lower-cased class text; otherwise the same search of the
// INN table in the lower-cased INN, then in the lower-cased name; otherwise "Autres".
// Plain substring tests: keywords match inside words, accents and punctuation count.
QString categoriePrincipale(const QString& classe, const QString& dci, const QString& nom);

// The records sorted by their lower-cased names, compared by UTF-16 code units (accented
// letters after "z"). Records with the same lower-cased name keep their order. Hand the
// list over with std::move to have the records moved rather than copied.
QList<Medicament> trierParNom(QList<Medicament> medicaments);

// Every record under its main category and sub-class (its exact class text, or
// "Non classifié"); inside a sub-class the records are sorted as by trierParNom.
MedicamentsParCategorie grouper(const QList<Medicament>& medicaments);

// One CategoryInfo per main category of the grouping, in the same order.
ResumeCategories resumer(const MedicamentsParCategorie& groupes);

} // namespace categories
