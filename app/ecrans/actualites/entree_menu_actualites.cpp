/*
 * Turns a translated drawer entry into the news entry by putting an IconeActualites in the layout
 * place of its symbol label, then links the click to ouvrir.
 */
#include "ecrans/actualites/entree_menu_actualites.h"

#include "ecrans/actualites/actualites_page.h"
#include "ecrans/actualites/icone_actualites.h"
#include "ecrans/menu/drawer_menu.h"
#include "socle_ui/navigateur.h"

#include <QLabel>
#include <QLayout>

namespace {

constexpr int tailleSymbole = 24;

} // namespace

EntreeMenuActualites::EntreeMenuActualites(QWidget* parent)
    : EntreeTraduite(Icones::material(u"notifications_none"), QStringLiteral("Actualités"),
                     QStringLiteral("News"), QStringLiteral("Neuigkeiten"), parent),
      _icone(new IconeActualites(Qt::black, tailleSymbole, this)) {
    setObjectName(QStringLiteral("EntreeMenuActualites"));
    // The bell with its badge stands where the entry's plain symbol was.
    if (auto* symbole = findChild<QLabel*>(QStringLiteral("symbole"), Qt::FindDirectChildrenOnly)) {
        // replaceWidget returns the old layout item, which the caller must delete, and leaves the
        // label itself alive, so both are deleted.
        delete layout()->replaceWidget(symbole, _icone);
        delete symbole;
    }
    connect(this, &QPushButton::clicked, this, &EntreeMenuActualites::ouvrir);
}

void EntreeMenuActualites::ouvrir() {
    // The navigator comes from closing the drawer and serves as the context, since this entry
    // belongs to that drawer; with no navigator, no page opens.
    if (Navigateur* navigateur = drawer_menu::fermerTiroir(this))
        actualites_page::ouvrirActualites(navigateur);
}
