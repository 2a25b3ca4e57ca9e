/*
 * Opens a placeholder page, titled in three languages, on the navigator nearest to a given widget.
 */
#include "solutions/solutions_page.h"

#include "socle/navigateur.h"
#include "socle/sans_attendre.h"

SolutionsPage::SolutionsPage(QWidget* parent)
    : PageProvisoire(QStringLiteral("Solutions informatiques"), QStringLiteral("IT solutions"),
                     QStringLiteral("IT-Lösungen"), parent) {
    setObjectName(QStringLiteral("SolutionsPage"));
}

void solutions_page::ouvrirSolutions(QWidget* contexte) {
    // Without a navigator no page is created, so none is left unowned.
    if (Navigateur* navigateur = Navigateur::le(contexte))
        socle::sansAttendre(navigateur->push(new SolutionsPage), "Page des solutions");
}
