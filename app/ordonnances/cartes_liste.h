#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <map>

class PastilleStatut;
class QPainter;
class QPushButton;
class QWidget;

// What the painted card lists of the prescription screens share: the card's box, the
// status chip drawn at a row's end, and the flat text buttons of their footers.
namespace cartes_liste {

// Inner padding of a card, space under it, and its corners.
constexpr int padding = 16;
constexpr int ecartCartes = 12;
constexpr int rayonCarte = 12;

// A soft shadow below, then the white rounded box; a ring of the brand colour when
// marquee (the row has the keyboard or is selected).
void peindreCarte(QPainter& peintre, const QRect& carte, bool marquee);

// Gives bouton the look of a footer's text button: flat, brand-coloured, medium weight.
void styleBoutonTexte(QPushButton* bouton);

// Status chips painted by a delegate, each drawn from one hidden PastilleStatut per status
// text, made on first use as children of parent.
class PastillesPeintes final {
public:
    explicit PastillesPeintes(QWidget* parent) : _parent(parent) {}

    // Draws the chip of statut at the right end of zone, centred vertically; its size.
    QSize dessiner(QPainter& peintre, const QString& statut, const QRect& zone) const;
    // The size of the chip of statut.
    QSize taille(const QString& statut) const;

private:
    PastilleStatut* pastille(const QString& statut) const;

    QWidget* _parent;
    mutable std::map<QString, PastilleStatut*> _pastilles;
};

} // namespace cartes_liste
