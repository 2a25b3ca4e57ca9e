#include "ecrans/commun/mise_en_page.h"

#include "noyau/sans_attendre.h"
#include "socle_ui/navigateur.h"

#include <QWidget>

namespace mise_en_page {

Largeur largeurPour(QSizeF taille) {
    if (taille.height() < 480)
        return Largeur::compacte;
    if (taille.width() >= 1200)
        return Largeur::grande;
    if (taille.width() >= 600)
        return Largeur::moyenne;
    return Largeur::compacte;
}

Largeur largeurFenetre(const QWidget* vue) {
    const QWidget* fenetre = vue != nullptr ? vue->window() : nullptr;
    return largeurPour(fenetre != nullptr ? QSizeF(fenetre->size()) : QSizeF());
}

const char* texte(Largeur largeur) {
    switch (largeur) {
    case Largeur::compacte:
        return "Largeur.compacte";
    case Largeur::moyenne:
        return "Largeur.moyenne";
    case Largeur::grande:
        return "Largeur.grande";
    }
    return "Largeur.compacte";
}

void ouvrirFiche(const QWidget* contexte, QWidget* fiche, bool racine) {
    Navigateur* navigateur = racine ? Navigateur::racine(contexte) : Navigateur::le(contexte);
    if (navigateur == nullptr) {
        delete fiche;
        return;
    }
    // Not awaited: the page's result is of no interest here.
    socle::sansAttendre(navigateur->push(fiche), "Ouverture d'une fiche");
}

} // namespace mise_en_page
