#pragma once

#include <QStringView>
#include <QtGlobal>

// English and German names of the pharmacological classes that the medicine base writes in
// French.
//
// The keys are the class texts as the base spells them, variants and misspellings included
// ("Antihémorroidaire" and "Antihémorroïdaire", "Vasoconstricteu"), and are matched exactly:
// case, accents and apostrophes (' or ’) count. One class text holds one class; splitting
// a list of classes is the caller's business (traduction::classeAffichee).
namespace dictionnaire_classes {

struct NomsClasse {
    QStringView anglais;
    QStringView allemand;
};

// The names of the class `francais`, or nullptr when the dictionary does not hold it. The
// returned names point at static data and stay valid for the whole run.
const NomsClasse* chercher(QStringView francais);

// Number of distinct French keys.
qsizetype taille();

} // namespace dictionnaire_classes
