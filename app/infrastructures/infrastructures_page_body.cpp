/*
 * Supplies the icon shared by facility rows and opens a facility's page, built from the given
 * facility and handed to the layout helper with the calling widget as context.
 */
#include "infrastructures/infrastructures_page_body.h"

#include "infrastructures/details_infrastructure.h"
#include "socle/icones.h"
#include "ui/mise_en_page.h"

namespace infrastructures_page_body {

QIcon iconeInfrastructure(const Lieu&) {
    // Font Awesome's solid hospital symbol.
    return Icones::icone(Icones::fontAwesome(0xF47E, true), QColor::fromRgba(0xFF4CAF50));
}

void ouvrirInfrastructure(const QWidget* contexte, const Infrastructure& infrastructure) {
    mise_en_page::ouvrirFiche(contexte, new DetailsInfrastructure(infrastructure), true);
}

} // namespace infrastructures_page_body
