/*
 * Gives the news page its title in three languages and pushes it on the navigator found from the
 * given widget; where none is found, nothing opens.
 */
#include "actualites/actualites_page.h"

#include "socle/navigateur.h"
#include "socle/sans_attendre.h"

ActualitesPage::ActualitesPage(QWidget* parent)
    : PageProvisoire(QStringLiteral("Actualités"), QStringLiteral("News"),
                     QStringLiteral("Neuigkeiten"), parent) {
    setObjectName(QStringLiteral("ActualitesPage"));
}

void actualites_page::ouvrirActualites(QWidget* contexte) {
    if (Navigateur* navigateur = Navigateur::le(contexte))
        socle::sansAttendre(navigateur->push(new ActualitesPage), "Page des actualités");
}

// Finishes without suspending, so an awaiting caller goes straight on.
QCoro::Task<void> actualites_page::montrerActualiteImportante(QPointer<QWidget> /*contexte*/) {
    // The news dialog comes with the news page itself.
    co_return;
}
