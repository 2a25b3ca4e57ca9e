/*
 * Shows a list of entries in a popup frame and reports the picked one through choisie(). The model
 * holds one row more than there are entries, because a divider follows the first, so rangDe() and
 * entreeDe() translate between entry numbers and rows wherever the two meet. The highlight is
 * simply the view's selection: pointer moves and keys both set it through surligner(), and
 * surlignee() reads it back. Events of the view and its viewport pass through eventFilter() first.
 * A click or a confirming key ends in choisir(), which emits and then closes, and closing deletes
 * the menu.
 */
#include "ecrans/liste_fiche/menu_choix.h"

#include "ecrans/coque/commun_coque.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"

#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

using namespace elements_bureau;

namespace {

constexpr int hauteurSeparateur = 9;
constexpr int margeTexteGauche = 16;
constexpr int margeTexteDroite = 24;
constexpr int bord = 1;
constexpr qreal tailleTexte = 14;

// Entries on white, the highlighted one tinted; the divider as a thin line.
class DelegueMenu final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A row without any item flag is the divider; the constructor gives every real entry its
    // flags. hauteurContenu() adds up the same two heights, so they must stay in step.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return {0, index.flags() == Qt::NoItemFlags ? hauteurSeparateur : MenuChoix::hauteurEntree};
    }

    void paint(QPainter* peintre, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect boite = option.rect;
        if (index.flags() == Qt::NoItemFlags) {
            peintre->fillRect(QRect(boite.left(), boite.center().y(), boite.width(), 1),
                              coque_large::grisLigne);
            return;
        }
        // The copy is filled by initStyleOption() with the item's text and font, which is how the
        // semi-bold entry reaches the painter.
        QStyleOptionViewItem entree = option;
        initStyleOption(&entree, index);
        if (entree.state & QStyle::State_Selected)
            peintre->fillRect(boite, teinteSelection);
        // These margins are also counted in largeurVoulue(), so text is cut with an ellipsis only
        // when the menu had to be narrower than wished.
        const QRect zone = boite.adjusted(margeTexteGauche, 0, -margeTexteDroite, 0);
        peintre->setFont(entree.font);
        peintre->setPen(coque_large::presqueNoir);
        peintre->drawText(
            zone, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(entree.font).elidedText(entree.text, Qt::ElideRight, zone.width()));
    }
};

} // namespace

MenuChoix::MenuChoix(const QStringList& entrees, int grasse, QWidget* parent)
    : QFrame(parent, Qt::Popup), _vue(new QListView(this)), _modele(new QStandardItemModel(this)),
      _grasse(grasse) {
    setObjectName(QStringLiteral("menuChoix"));
    // The menu must live on the heap, and callers must not use it once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(bord, bord, bord, bord);
    disposition->addWidget(_vue);

    const QFont normale = police(this, tailleTexte);
    const QFont grasseP = police(this, tailleTexte, QFont::DemiBold);
    for (int i = 0; i < entrees.size(); ++i) {
        auto* element = new QStandardItem(entrees[i]);
        element->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        element->setFont(i == grasse ? grasseP : normale);
        _modele->appendRow(element);
        // Entry 0 is row 0, the divider row 1, entry 1 row 2. rangDe() and entreeDe() rely on
        // this, and a single entry gets its divider too.
        if (i == 0) {
            auto* separateur = new QStandardItem;
            separateur->setFlags(Qt::NoItemFlags);
            _modele->appendRow(separateur);
        }
    }

    _vue->setObjectName(QStringLiteral("entrees"));
    _vue->setFrameShape(QFrame::NoFrame);
    _vue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _vue->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _vue->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _vue->setSelectionMode(QAbstractItemView::SingleSelection);
    _vue->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, moves would arrive only while a button is held and the highlight would not
    // follow the pointer.
    _vue->setMouseTracking(true);
    _vue->setItemDelegate(new DelegueMenu(_vue));
    _vue->setModel(_modele);
    // Keys arrive at the view and mouse moves at its viewport, so both need the filter.
    _vue->installEventFilter(this);
    _vue->viewport()->installEventFilter(this);
    setFocusProxy(_vue);
    // A click on the divider gives -1 and is dropped.
    connect(_vue, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (entreeDe(index.row()) >= 0)
            choisir(entreeDe(index.row()));
    });
}

QStringList MenuChoix::entrees() const {
    QStringList resultat;
    for (int rang = 0; rang < _modele->rowCount(); ++rang)
        if (entreeDe(rang) >= 0)
            resultat.append(_modele->item(rang)->text());
    return resultat;
}

int MenuChoix::surlignee() const {
    const QModelIndexList choisis = _vue->selectionModel()->selectedIndexes();
    return choisis.isEmpty() ? -1 : entreeDe(choisis.first().row());
}

// The row count also rejects an entry past the end: with one entry there are two rows, and entry 1
// would be row 2.
QRect MenuChoix::zoneEntree(int entree) const {
    if (entree < 0 || rangDe(entree) >= _modele->rowCount())
        return {};
    return _vue->visualRect(_modele->index(rangDe(entree), 0));
}

// Three entries give 2 + 3 * 48 + 9 = 155 pixels, borders included.
int MenuChoix::hauteurContenu() const {
    int hauteur = 2 * bord;
    for (int rang = 0; rang < _modele->rowCount(); ++rang)
        hauteur += entreeDe(rang) < 0 ? hauteurSeparateur : hauteurEntree;
    return hauteur;
}

// All entries are measured in semi-bold, so the width suffices whichever one is emphasised. A
// longest text of 180 pixels gives 222; one of 100 gives 142, raised to 200.
int MenuChoix::largeurVoulue() const {
    const QFontMetrics mesures(police(this, tailleTexte, QFont::DemiBold));
    int texte = 0;
    for (const QString& entree : entrees())
        texte = std::max(texte, mesures.horizontalAdvance(entree));
    return std::max(largeurMin, margeTexteGauche + texte + margeTexteDroite + 2 * bord);
}

void MenuChoix::ouvrirSous(const QWidget* ancre) {
    const QRect ecran = ancre->screen()->availableGeometry();
    const QRect puce(ancre->mapToGlobal(QPoint(0, 0)), ancre->size());
    const int voulue = std::min(hauteurMax, hauteurContenu());
    // QRect::bottom() is the last row inside the rectangle, so this difference is the number of
    // free rows below the anchor.
    const int dessous = ecran.bottom() - puce.bottom();
    const int dessus = puce.top() - ecran.top();
    int haut = puce.bottom() + 1;
    int hauteur = std::min(voulue, dessous);
    // On a screen of rows 0 to 799, an anchor covering 600 to 631 leaves 168 rows below and 600
    // above. A menu wanting 420 then opens above, from row 180. If neither side is large enough,
    // the larger one is used and the list scrolls.
    if (voulue > dessous && dessus > dessous) {
        hauteur = std::min(voulue, dessus);
        haut = puce.top() - hauteur;
    }
    int largeur = largeurVoulue();
    // The scroll bar takes its width from the entries, so the menu grows by as much when the
    // content is cut.
    if (hauteurContenu() > hauteur)
        largeur += _vue->verticalScrollBar()->sizeHint().width();
    // Limiting the width to the screen first keeps the upper bound of the clamp below from falling
    // under the lower one.
    largeur = std::min(largeur, ecran.width());
    const int gauche = std::clamp(puce.left(), ecran.left(), ecran.right() + 1 - largeur);
    setGeometry(gauche, haut, largeur, hauteur);
    show();
    _vue->setFocus();
    if (_grasse >= 0)
        _vue->scrollTo(_modele->index(rangDe(_grasse), 0), QAbstractItemView::PositionAtCenter);
}

void MenuChoix::surligner(int entree) {
    if (entree < 0) {
        _vue->selectionModel()->clear();
        return;
    }
    const QModelIndex index = _modele->index(rangDe(entree), 0);
    _vue->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

// The signal goes out before close(), while the menu is still open. Closing defers the deletion to
// the event loop, so keyPressEvent() can still finish after this returns.
void MenuChoix::choisir(int entree) {
    Q_EMIT choisie(entree);
    close();
}

bool MenuChoix::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == _vue && evenement->type() == QEvent::KeyPress) {
        // Keys handled here are kept from the view, which would otherwise move its own current
        // row. Ignored keys go on to it.
        keyPressEvent(static_cast<QKeyEvent*>(evenement));
        return evenement->isAccepted();
    }
    if (objet == _vue->viewport() && evenement->type() == QEvent::MouseMove) {
        // The entry the pointer moves onto becomes the highlighted one (the keyboard goes
        // on from it). Only a real move counts: entries passing under a still pointer while
        // the list scrolls do not take the keyboard's highlight away.
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        if (souris->globalPosition() != _dernierPointeur) {
            _dernierPointeur = souris->globalPosition();
            // Outside the rows indexAt() gives row -1, which becomes -2, and the divider gives -1;
            // both leave the highlight where it was.
            const int entree = entreeDe(_vue->indexAt(souris->position().toPoint()).row());
            if (entree >= 0)
                surligner(entree);
        }
    }
    return QFrame::eventFilter(objet, evenement);
}

void MenuChoix::keyPressEvent(QKeyEvent* evenement) {
    const int dernier = static_cast<int>(entrees().size()) - 1;
    // An empty menu leaves its keys to the base class, which still closes a popup on Escape.
    if (dernier < 0)
        return QFrame::keyPressEvent(evenement);
    const int courante = surlignee();
    // A page is one row less than fits, so a row of context remains: a viewport of 418 pixels
    // holds 8 rows and moves by 7. A tiny viewport still moves by 1.
    const int page = std::max(1, _vue->viewport()->height() / hauteurEntree - 1);
    int cible = courante;
    switch (evenement->key()) {
    case Qt::Key_Down:
        cible = courante < 0 ? 0 : courante + 1;
        break;
    case Qt::Key_Up:
        cible = courante < 0 ? dernier : courante - 1;
        break;
    case Qt::Key_PageDown:
        cible = courante < 0 ? 0 : courante + page;
        break;
    case Qt::Key_PageUp:
        cible = courante < 0 ? 0 : courante - page;
        break;
    case Qt::Key_Home:
        cible = 0;
        break;
    case Qt::Key_End:
        cible = dernier;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (courante >= 0)
            choisir(courante);
        // With nothing highlighted the key is still consumed, and the menu stays open.
        evenement->accept();
        return;
    case Qt::Key_Escape:
        close();
        evenement->accept();
        return;
    default:
        evenement->ignore();
        return;
    }
    // Steps past either end stop there instead of wrapping round.
    cible = std::clamp(cible, 0, dernier);
    surligner(cible);
    _vue->scrollTo(_modele->index(rangDe(cible), 0));
    evenement->accept();
}

void MenuChoix::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.fillRect(rect(), Qt::white);
    peintre.setPen(coque_large::grisLigne);
    // A one-pixel pen draws its right and bottom edges just outside the given rectangle, hence the
    // reduction by one.
    peintre.drawRect(rect().adjusted(0, 0, -1, -1));
}
