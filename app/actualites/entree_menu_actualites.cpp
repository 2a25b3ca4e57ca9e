/*
 * Closes the drawer on a tap, then opens the news page from the navigator that fermerTiroir
 * returns.
 */
#include "actualites/entree_menu_actualites.h"

#include "actualites/actualites_page.h"
#include "socle/navigateur.h"
#include "ui/drawer_menu.h"

EntreeMenuActualites::EntreeMenuActualites(QWidget* parent)
    : EntreeTraduite(Icones::material(u"notifications_none"), QStringLiteral("Actualités"),
                     QStringLiteral("News"), QStringLiteral("Neuigkeiten"), parent) {
    setObjectName(QStringLiteral("EntreeMenuActualites"));
    connect(this, &QPushButton::clicked, this, &EntreeMenuActualites::ouvrir);
}

void EntreeMenuActualites::ouvrir() {
    // The navigator is the context, not this entry, which sits in the closing drawer.
    if (Navigateur* navigateur = drawer_menu::fermerTiroir(this))
        actualites_page::ouvrirActualites(navigateur);
}
