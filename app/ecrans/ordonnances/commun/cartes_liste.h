#pragma once

#include <QListView>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>
#include <map>

class PastilleStatut;
class QPainter;
class QPushButton;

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

// The base of a card list's delegate: the sides of the cards, and the footer row (the
// model's last row, which holds the page's footer widget) as high as that widget.
class DelegueCartes : public QStyledItemDelegate {
public:
    DelegueCartes(QListView* vue, QWidget* pied) : QStyledItemDelegate(vue), _pied(pied) {}

    void definirCotes(int gauche, int droite) {
        _gauche = gauche;
        _droite = droite;
    }
    int gauche() const { return _gauche; }
    int droite() const { return _droite; }

protected:
    static bool estPied(const QModelIndex& index) {
        return index.row() == index.model()->rowCount() - 1;
    }
    int hauteurPied() const { return _pied != nullptr ? _pied->sizeHint().height() : 0; }
    // The card's box in a row: the sides and the space under it taken away.
    QRect boite(const QRect& rangee) const {
        return rangee.adjusted(_gauche, 0, -_droite, -ecartCartes).adjusted(1, 1, -1, -1);
    }

private:
    QPointer<QWidget> _pied;
    int _gauche = padding;
    int _droite = padding;
};

// A list of painted cards on the screens' ground: no frame, scrolled by the pixel, no
// horizontal scroll bar, the footer widget kept on the model's last row as rows come and
// go, and the cards' sides in line with the page's margins whether the scroll bar shows
// or not.
class ListeCartes final : public QListView {
    Q_OBJECT
public:
    // Takes ownership of pied.
    ListeCartes(QAbstractItemModel* modele, QWidget* pied, QWidget* parent = nullptr);
    ~ListeCartes() override;

    // Takes ownership of delegue.
    void definirDelegue(DelegueCartes* delegue);
    // The page's list margins (ordMargesListe): the cards' sides follow them.
    void definirMarges(const QMargins& marges);
    // Lays the rows out again (the footer's height changed).
    void actualiserHauteurs() { doItemsLayout(); }

private:
    void placerPied();
    void placerCotes();

    QWidget* _pied;
    DelegueCartes* _delegue = nullptr;
    QMargins _marges{padding, padding, padding, padding};
};

} // namespace cartes_liste
