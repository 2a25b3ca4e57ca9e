/*
 * Shows whether a medicine is among the favourites and lets the user switch it. State flows one
 * way: a press only sends a request to the favourites store, and the icon changes when the store
 * publishes its next list to the listener set up in the constructor. Without a MedController the
 * star stays outlined and a press does nothing.
 */
#include "ecrans/medicaments/fiche/etoile_favori.h"

#include "donnees/generated/l10n.h"
#include "donnees/medicaments/favoris/favoris_bloc.h"
#include "donnees/medicaments/med_controller.h"
#include "noyau/localisateur.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QEvent>

namespace details_medicament {

namespace {

bool contient(const ListeFavoris& liste, const Medicament& medicament) {
    // The list is a pointer that may be null; this counts as not being a favourite.
    return liste != nullptr && liste->contains(medicament);
}

} // namespace

EtoileFavori::EtoileFavori(Medicament medicament, Style style, QWidget* parent)
    : QToolButton(parent), _medicament(std::move(medicament)), _style(style) {
    setObjectName(QStringLiteral("etoileFavori"));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(_style.taille, _style.taille));
    // The button is 16 larger than its icon but never under 40: an icon of 24 gives 40, one of 26
    // gives 42.
    setFixedSize(std::max(40, _style.taille + 16), std::max(40, _style.taille + 16));
    connect(this, &QToolButton::clicked, this, &EtoileFavori::basculer);
    if (Localisateur::contient<MedController>()) {
        const Observable<ListeFavoris>& favoris =
            Localisateur::trouver<MedController>().theFavorisBloc().medicaments();
        favoris.ecouter(
            this, [this](const ListeFavoris& liste) { actualiser(contient(liste, _medicament)); });
        // The list already held is read as well, so the first drawing does not have to wait for a
        // change.
        _favori = contient(favoris.valeur(), _medicament);
    }
    actualiser(_favori);
    retranslate();
}

void EtoileFavori::actualiser(bool favori) {
    _favori = favori;
    setIcon(Icones::icone(Icones::material(favori ? u"star" : u"star_border"),
                          favori ? Theme::orangeFavori : _style.couleurVide));
}

void EtoileFavori::basculer() {
    if (!Localisateur::contient<MedController>())
        return;
    FavorisBloc& bloc = Localisateur::trouver<MedController>().theFavorisBloc();
    // The choice rests on the last list received, so a second press made before the store answers
    // sends the same request again.
    if (_favori)
        socle::sansAttendre(bloc.deleteFromFav(_medicament), "Retrait d'un favori");
    else
        socle::sansAttendre(bloc.addNewFav(_medicament), "Ajout d'un favori");
}

void EtoileFavori::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QToolButton::changeEvent(evenement);
}

void EtoileFavori::retranslate() {
    const S& s = S::of(this);
    setToolTip(_style.avecInfobulle ? s.choisir(u"Favoris", u"Favorites", u"Favoriten")
                                    : QString());
    // The accessible name is set even when the tooltip is turned off, since the button has no text
    // for a screen reader.
    setAccessibleName(s.choisir(u"Favoris", u"Favorites", u"Favoriten"));
}

} // namespace details_medicament
