/*
 * Shows a long list whose rows, group headers and items alike, come from one model and are painted
 * by a delegate instead of being widgets. definir() takes the callbacks and the row data and picks
 * the page to show, the list or its empty state. Clicks and keys only report an item to the
 * caller; the selection changes when definirSelection() is called. Two numberings meet here: rows
 * (rang) count the headers, items (element) do not, and the model translates between them.
 */
#include "ecrans/liste_fiche/liste_bureau.h"

#include "ecrans/coque/commun_coque.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/liste_fiche/liste_avec_defilement.h"
#include "socle_ui/theme.h"

#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyledItemDelegate>

using coque_large::grisLigne;
using elements_bureau::bleuAccent;
using elements_bureau::teinteSelection;

namespace {

const QColor fondEnTete = QColor::fromRgba(0xFFF1F4F9);

// The view passes its keys to the list first.
class VueListeBureau final : public QListView {
public:
    explicit VueListeBureau(ListeBureau* liste) : _liste(liste) {}

protected:
    // A key that touche() does not handle is ignored, so that it goes on to the parent widget;
    // QListView's own key handling is not called in either case.
    void keyPressEvent(QKeyEvent* evenement) override {
        if (_liste->touche(evenement->key()))
            evenement->accept();
        else
            evenement->ignore();
    }

private:
    ListeBureau* _liste;
};

} // namespace

// Paints both kinds of row: a negative element marks a group header, any other value is the item's
// index. It reads the list's private members as a friend, so each paint uses the current selection
// and callbacks.
class DelegueListeBureau final : public QStyledItemDelegate {
public:
    explicit DelegueListeBureau(ListeBureau* liste) : QStyledItemDelegate(liste), _liste(liste) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // Only the height counts: the view stretches each row to its own width.
        return {0, _liste->_modele->hauteurRang(index.row())};
    }

    void paint(QPainter* peintre, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const LigneListeBureau* ligne = _liste->_modele->ligne(index.row());
        if (ligne == nullptr)
            return;
        // The painter is shared by all rows, so the pen, font and antialiasing set here must not
        // reach the next one.
        peintre->save();
        peintre->setRenderHint(QPainter::Antialiasing);
        if (ligne->element < 0)
            peindreEnTete(peintre, option, *ligne);
        else
            peindreElement(peintre, option, ligne->element);
        peintre->restore();
    }

private:
    void peindreEnTete(QPainter* peintre, const QStyleOptionViewItem& option,
                       const LigneListeBureau& ligne) const {
        const QRect boite = option.rect;
        peintre->fillRect(boite, fondEnTete);
        int gauche = boite.left() + 16;
        // Only headers that can toggle get the chevron, and their name moves 20 pixels right to
        // make room for it.
        if (_liste->_onBasculer) {
            // Chevron: right when collapsed, down when open.
            const QPointF c(gauche + 6, boite.center().y() + 0.5);
            QPainterPath chevron;
            if (ligne.replie) {
                chevron.moveTo(c + QPointF(-2.5, -5));
                chevron.lineTo(c + QPointF(2.5, 0));
                chevron.lineTo(c + QPointF(-2.5, 5));
            } else {
                chevron.moveTo(c + QPointF(-5, -2.5));
                chevron.lineTo(c + QPointF(0, 2.5));
                chevron.lineTo(c + QPointF(5, -2.5));
            }
            peintre->setPen(QPen(elements_bureau::grisSecondaire, 1.6, Qt::SolidLine, Qt::RoundCap,
                                 Qt::RoundJoin));
            peintre->drawPath(chevron);
            gauche += 20;
        }
        const QString nombre = QString::number(ligne.nombre);
        const QFont policeNombre = Theme::police(option.font, 13);
        const int largeurNombre = QFontMetrics(policeNombre).horizontalAdvance(nombre);
        const QFont policeTitre = Theme::police(option.font, 13, QFont::Bold);
        // A long name gives way to the count, whose width is set aside first with its gap of 8 and
        // the margin of 16. In a box from 0 to 299, with gauche at 36 and a count 14 wide, the
        // name gets 299 - 16 - 14 - 8 - 36 = 225.
        const int largeurTitre = std::max(0, boite.right() - 16 - largeurNombre - 8 - gauche);
        const QString titre =
            QFontMetrics(policeTitre).elidedText(ligne.nom, Qt::ElideRight, largeurTitre);
        peintre->setFont(policeTitre);
        peintre->setPen(bleuAccent);
        const QRect zoneTitre(gauche, boite.top(), largeurTitre, boite.height());
        // The width the name really takes, so that the count follows the text and not the end of
        // its zone. boundingRect() measures with the painter's current font, so policeTitre has to
        // be set before.
        const QRect occupe =
            peintre->boundingRect(zoneTitre, Qt::AlignLeft | Qt::AlignVCenter, titre);
        peintre->drawText(zoneTitre, Qt::AlignLeft | Qt::AlignVCenter, titre);
        peintre->setFont(policeNombre);
        peintre->setPen(elements_bureau::grisSecondaire);
        peintre->drawText(QRect(occupe.right() + 8, boite.top(), largeurNombre + 2, boite.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, nombre);
    }

    void peindreElement(QPainter* peintre, const QStyleOptionViewItem& option, int element) const {
        const QRect boite = option.rect;
        const bool selectionne = _liste->_selection == element;
        QColor fond = selectionne ? teinteSelection : QColor(Qt::white);
        // The selection wins over hovering: a selected row keeps its tint under the mouse.
        if (!selectionne && (option.state & QStyle::State_MouseOver))
            fond = Theme::fondSurvol;
        peintre->fillRect(boite, fond);
        if (selectionne)
            peintre->fillRect(QRect(boite.left(), boite.top(), 3, boite.height()), bleuAccent);
        // The separator takes the row's last pixel line, which contenuDe() leaves out of the
        // content box.
        peintre->fillRect(QRect(boite.left(), boite.bottom(), boite.width(), 1), grisLigne);
        if (_liste->_ligne) {
            QStyleOptionViewItem contenu = option;
            contenu.rect = ListeBureau::contenuDe(boite);
            peintre->save();
            // The clip is the whole row, not the content box: the callback may paint into the side
            // margins but not over the neighbouring rows.
            peintre->setClipRect(boite);
            _liste->_ligne(peintre, contenu, element, selectionne);
            peintre->restore();
        }
    }

    ListeBureau* _liste;
};

ListeBureau::ListeBureau(QWidget* vide, QWidget* parent)
    : QWidget(parent), _modele(new ModeleListeBureau(this)), _vue(new VueListeBureau(this)),
      _defilement(nullptr), _pile(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("ListeBureau"));
    _vue->setObjectName(QStringLiteral("liste"));
    _vue->setFrameShape(QFrame::NoFrame);
    _vue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // montrer() compares the bar's values with pixel positions, which holds only in this mode.
    _vue->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The selection lives in _selection, not in Qt's selection model, so a click marks nothing by
    // itself.
    _vue->setSelectionMode(QAbstractItemView::NoSelection);
    // A tap never scrolls; the keyboard scrolls through montrer().
    _vue->setAutoScroll(false);
    _vue->setMouseTracking(true);
    // Reached with Tab and a click; it never takes the focus by itself.
    _vue->setFocusPolicy(Qt::StrongFocus);
    _vue->setItemDelegate(new DelegueListeBureau(this));
    _vue->setModel(_modele);
    // The wrapper calls this function in its constructor and puts the view in its own layout, so
    // the view must exist by now.
    _defilement = new ListeAvecDefilement([this] { return _vue; });
    // Page 0 is the empty state and page 1 the list; definir() and curseur() rely on this order,
    // so a blank widget holds the place when vide is null.
    _pile->addWidget(vide != nullptr ? vide : new QWidget);
    _pile->addWidget(_defilement);
    connect(_vue, &QListView::clicked, this, [this](const QModelIndex& index) {
        const LigneListeBureau* ligne = _modele->ligne(index.row());
        if (ligne == nullptr)
            return;
        // A header has no item index to give to _onChoisir; it reports its group's name instead,
        // if the groups can toggle.
        if (ligne->element < 0) {
            if (_onBasculer)
                _onBasculer(ligne->nom);
            return;
        }
        _vue->setFocus(Qt::MouseFocusReason);
        if (_onChoisir)
            _onChoisir(ligne->element);
    });
}

void ListeBureau::definir(int nombreElements, int hauteurLigne, PeindreLigne ligne,
                          Choisir onChoisir, ModeleListeBureau::Groupe groupe,
                          bool repliesParDefaut, QSet<QString> basculees, Basculer onBasculer,
                          ModeleListeBureau::Texte texte) {
    // The callbacks are replaced before the model is rebuilt, so that whatever the rebuild
    // repaints already uses the new ones. The selection is left alone: it is an index into the
    // caller's list, so a caller whose items have moved must set it again.
    _ligne = std::move(ligne);
    _onChoisir = std::move(onChoisir);
    _onBasculer = std::move(onBasculer);
    _modele->definir(nombreElements, hauteurLigne, std::move(groupe), repliesParDefaut,
                     std::move(basculees), std::move(texte));
    _pile->setCurrentIndex(nombreElements > 0 ? 1 : 0);
}

QRect ListeBureau::contenuDe(const QRect& rangee) {
    // A row 800 by 60 gives a box 768 by 59, starting 16 pixels from the left.
    return rangee.adjusted(16, 0, -16, -1);
}

QRect ListeBureau::zoneContenu(int element) const {
    const int rang = _modele->rangDe(element);
    if (rang < 0)
        return {};
    return contenuDe(_vue->visualRect(_modele->index(rang)));
}

void ListeBureau::definirSelection(std::optional<int> element) {
    if (_selection == element)
        return;
    _selection = element;
    // The old row and the new one both change, so the whole viewport is repainted.
    _vue->viewport()->update();
}

// Steps through the model's visible items, not its rows, so a key never lands on a header.
bool ListeBureau::touche(int cle) {
    const QList<int>& visibles = _modele->visibles();
    if (visibles.isEmpty())
        return false;
    // Without a selection the start is -1: Down then gives 0, the first item, and Page Down gives
    // 9.
    const int b = _selection ? _modele->ordreVisible(*_selection) : -1;
    const int dernier = static_cast<int>(visibles.size()) - 1;
    int t = 0;
    switch (cle) {
    case Qt::Key_Down:
        t = b + 1;
        break;
    case Qt::Key_Up:
        t = b - 1;
        break;
    case Qt::Key_PageDown:
        t = b + 10;
        break;
    case Qt::Key_PageUp:
        t = b - 10;
        break;
    case Qt::Key_Home:
        t = 0;
        break;
    case Qt::Key_End:
        t = dernier;
        break;
    default:
        return false;
    }
    // With 25 items and the one at 20 selected, Page Down gives 30, brought back to 24. At either
    // end the same item is chosen again and the key still counts as handled.
    t = std::clamp(t, 0, dernier);
    const int element = visibles[t];
    if (_onChoisir)
        _onChoisir(element);
    // Comes after the callback, so that if the caller rebuilds the list there, the scrolling is
    // computed from the new rows.
    montrer(element);
    return true;
}

void ListeBureau::montrer(int element) {
    // A negative position means there is no row to scroll to.
    const int y = _modele->position(element);
    if (y < 0)
        return;
    QScrollBar* barre = _vue->verticalScrollBar();
    const int hauteurVue = _vue->viewport()->height();
    // The view lays its rows out lazily: make sure the range covers every row.
    if (barre->maximum() + hauteurVue < _modele->hauteurTotale())
        _vue->doItemsLayout();
    const int rang = _modele->rangDe(element);
    // For the first row this asks for rank -1, and a null answer means that no header stands
    // above.
    const LigneListeBureau* avant = _modele->ligne(rang - 1);
    const int haut = avant != nullptr && avant->element < 0 ? y - hauteurEnTeteGroupe : y;
    // The bar moves as little as it can: a row above the view is brought to its top, one below to
    // its bottom, and a row in full view moves nothing. With a view 600 high at value 100, a row
    // from 720 to 780 sets the value to 780 - 600 = 180.
    const int bas = y + _modele->hauteurLigne();
    if (haut < barre->value())
        barre->setValue(haut);
    else if (bas > barre->value() + hauteurVue)
        barre->setValue(bas - hauteurVue);
}

std::optional<QRect> ListeBureau::curseur() const {
    // The empty state has no scroll bar, hence no thumb.
    if (_pile->currentIndex() != 1)
        return std::nullopt;
    return liste_defilement::rectangleCurseur(this, _vue->verticalScrollBar(), 2);
}
