/*
 * Turns a click on a translated drawer row into two steps: the drawer closes, then a new sources
 * page is pushed on the navigator that carried it.
 */
#include "ecrans/menu/entree_menu_sources.h"

#include "ecrans/menu/drawer_menu.h"
#include "ecrans/menu/sources_page.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/navigateur.h"

EntreeMenuSources::EntreeMenuSources(QWidget* parent)
    : EntreeTraduite(Icones::material(u"checklist"), QStringLiteral("Sources et avertissement"),
                     QStringLiteral("Sources and disclaimer"),
                     QStringLiteral("Quellen und Hinweise"), parent) {
    setObjectName(QStringLiteral("EntreeMenuSources"));
    connect(this, &QPushButton::clicked, this, &EntreeMenuSources::ouvrir);
}

void EntreeMenuSources::ouvrir() {
    // Without a navigator there is nothing to push on, so no page is created.
    if (Navigateur* navigateur = drawer_menu::fermerTiroir(this))
        socle::sansAttendre(navigateur->push(new SourcesPage), "Page des sources");
}
