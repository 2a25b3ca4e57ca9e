/*
 * Shows a row of tabs that scrolls sideways when it is wider than the widget, with a chevron over
 * each end that hides tabs. The horizontal scroll bar, though never displayed, holds the scroll
 * state: chevrons, wheel and keyboard focus all move it, and its signals refresh the chevrons
 * through actualiserFleches(). A clicked tab only calls the function given at construction with
 * its index. The chevrons lie outside the layout, so the code places and raises them itself.
 */
#include "ecrans/liste_fiche/onglets_bureau.h"

#include "ecrans/coque/commun_coque.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>
#include <algorithm>

using namespace elements_bureau;

namespace {

constexpr int hauteurOnglet = 40;
constexpr int margeOnglet = 14;
constexpr qreal epaisseurSoulignement = 2.5;
constexpr int largeurFleche = 32;

// The chosen state is fixed at construction and decides weight, colour and underline; a click does
// not change it here.
class Onglet final : public QAbstractButton {
public:
    Onglet(const QString& libelle, bool choisi, QWidget* parent)
        : QAbstractButton(parent), _choisi(choisi) {
        setText(libelle);
        setCursor(Qt::PointingHandCursor);
        // Tabs take focus from the Tab key but not from a click, so the dotted frame marks
        // keyboard use.
        setFocusPolicy(Qt::TabFocus);
        setFont(police(parent, 14, choisi ? QFont::DemiBold : QFont::Medium));
        setFixedHeight(hauteurOnglet);
        setAccessibleName(libelle);
    }

    QSize sizeHint() const override {
        // The width follows the tab's own font, so the semi-bold tab gets the extra room its text
        // needs.
        return {fontMetrics().horizontalAdvance(text()) + 2 * margeOnglet, hauteurOnglet};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(_choisi ? bleuAccent : grisSecondaire);
        peintre.drawText(rect(), Qt::AlignCenter, text());
        if (_choisi) {
            // In a tab 40 high the line runs from 37.5 to 40, as wide as the text area between the
            // margins.
            const QRectF trait(margeOnglet, height() - epaisseurSoulignement,
                               width() - 2 * margeOnglet, epaisseurSoulignement);
            peintre.fillRect(trait, bleuAccent);
        }
        if (hasFocus()) {
            peintre.setPen(QPen(bleuAccent, 1, Qt::DotLine));
            peintre.drawRect(rect().adjusted(1, 1, -2, -2));
        }
    }

private:
    bool _choisi;
};

// A chevron at one end of the row, over the tabs it hides.
class Fleche final : public QAbstractButton {
public:
    Fleche(bool versLaGauche, QWidget* parent)
        : QAbstractButton(parent), _versLaGauche(versLaGauche) {
        setObjectName(versLaGauche ? QStringLiteral("flecheGauche")
                                   : QStringLiteral("flecheDroite"));
        setCursor(Qt::PointingHandCursor);
        // Without focus of its own, a chevron leaves the keyboard on the tabs.
        setFocusPolicy(Qt::NoFocus);
        // Hover makes the button repaint as the pointer enters and leaves, which the background
        // chosen in paintEvent() depends on.
        setAttribute(Qt::WA_Hover);
        // Holding the button down repeats clicked(), so the row keeps scrolling.
        setAutoRepeat(true);
        resize(largeurFleche, hauteurOnglet);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        // The whole box is filled so that the tab underneath does not show through.
        peintre.fillRect(rect(), underMouse() ? Theme::fondSurvol : QColor(Qt::white));
        Icones::dessiner(peintre, QRectF(rect()).adjusted(4, 8, -4, -8),
                         Icones::material(_versLaGauche ? u"chevron_left" : u"chevron_right"),
                         grisSecondaire);
    }

private:
    bool _versLaGauche;
};

} // namespace

OngletsBureau::OngletsBureau(const QStringList& libelles, int index,
                             std::function<void(int)> onChoisir, QWidget* parent)
    : QWidget(parent), _index(index), _defilement(new QScrollArea(this)) {
    setObjectName(QStringLiteral("OngletsBureau"));
    auto* colonne = new QVBoxLayout(this);
    // The free pixel at the bottom is where paintEvent() draws the divider line.
    colonne->setContentsMargins(0, 0, 0, 1);
    colonne->setSpacing(0);
    auto* rangee = new QWidget;
    auto* ligne = new QHBoxLayout(rangee);
    ligne->setContentsMargins(4, 0, 4, 0);
    ligne->setSpacing(0);
    for (int i = 0; i < libelles.size(); ++i) {
        auto* onglet = new Onglet(libelles[i], i == index, rangee);
        onglet->setObjectName(QStringLiteral("onglet%1").arg(i));
        // The callback is copied into each connection, so it outlives the constructor, and it may
        // be empty.
        connect(onglet, &QAbstractButton::clicked, this, [onChoisir, i] {
            if (onChoisir)
                onChoisir(i);
        });
        ligne->addWidget(onglet);
        _onglets.append(onglet);
    }
    // The row is stretched to the viewport when the tabs are narrower; this takes up the rest and
    // keeps them at the left.
    ligne->addStretch(1);
    _defilement->setObjectName(QStringLiteral("defilementOnglets"));
    _defilement->setFrameShape(QFrame::NoFrame);
    _defilement->setWidgetResizable(true);
    // No platform bar under the tabs: the chevrons, the wheel and the keyboard scroll them.
    _defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _defilement->setWidget(rangee);
    _defilement->setFixedHeight(hauteurOnglet);
    _defilement->viewport()->setAutoFillBackground(false);
    _defilement->viewport()->installEventFilter(this);
    // This has to follow setWidget(), which turns the background filling of its widget on.
    rangee->setAutoFillBackground(false);
    colonne->addWidget(_defilement);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The filter on the tabs lets eventFilter() see them gain focus.
    for (QAbstractButton* onglet : std::as_const(_onglets))
        onglet->installEventFilter(this);

    _flecheGauche = new Fleche(true, this);
    _flecheDroite = new Fleche(false, this);
    connect(_flecheGauche, &QAbstractButton::clicked, this, [this] { defiler(-1); });
    connect(_flecheDroite, &QAbstractButton::clicked, this, [this] { defiler(1); });
    QScrollBar* barre = _defilement->horizontalScrollBar();
    // The range changes when the tabs or the viewport change width, the value when the row
    // scrolls; either can hide or reveal tabs at an end.
    connect(barre, &QScrollBar::rangeChanged, this, &OngletsBureau::actualiserFleches);
    connect(barre, &QScrollBar::valueChanged, this, &OngletsBureau::actualiserFleches);
    // Both calls use the chevrons, so they must come after their creation.
    retranslate();
    actualiserFleches();
}

void OngletsBureau::retranslate() {
    // Qt's own names for a tab bar's scroll buttons, in the current language.
    _flecheGauche->setAccessibleName(QTabBar::tr("Scroll Left"));
    _flecheDroite->setAccessibleName(QTabBar::tr("Scroll Right"));
}

void OngletsBureau::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void OngletsBureau::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    placerFleches();
}

// QRect::right() is the last column inside, hence the + 1: a zone from 0 to 299 puts the right
// chevron at 268. Raising keeps both above the scroll area, their sibling.
void OngletsBureau::placerFleches() {
    const QRect zone = _defilement->geometry();
    _flecheGauche->move(zone.left(), zone.top());
    _flecheDroite->move(zone.right() + 1 - largeurFleche, zone.top());
    _flecheGauche->raise();
    _flecheDroite->raise();
}

// A chevron shows only while there is something left to scroll on its side; when all tabs fit,
// minimum and maximum are equal and both are hidden.
void OngletsBureau::actualiserFleches() {
    const QScrollBar* barre = _defilement->horizontalScrollBar();
    _flecheGauche->setVisible(barre->value() > barre->minimum());
    _flecheDroite->setVisible(barre->value() < barre->maximum());
    placerFleches();
}

// One step is two thirds of the visible width, so some tabs stay in sight: 300 gives 200. It is at
// least a chevron's width, and the scroll bar itself stops at its ends.
void OngletsBureau::defiler(int sens) {
    QScrollBar* barre = _defilement->horizontalScrollBar();
    const int pas = std::max(largeurFleche, _defilement->viewport()->width() * 2 / 3);
    barre->setValue(barre->value() + sens * pas);
}

bool OngletsBureau::eventFilter(QObject* objet, QEvent* evenement) {
    QScrollBar* barre = _defilement->horizontalScrollBar();
    // When the tabs all fit, the wheel event is not consumed here and continues on its normal way.
    if (objet == _defilement->viewport() && evenement->type() == QEvent::Wheel &&
        barre->maximum() > barre->minimum()) {
        // Either wheel turns the row, which only scrolls sideways.
        const auto* roue = static_cast<QWheelEvent*>(evenement);
        const QPoint pixels = roue->pixelDelta();
        const QPoint angle = roue->angleDelta();
        // The pixel distance is preferred where the device gives one; otherwise the wheel angle is
        // used as pixels.
        const QPoint delta = pixels.isNull() ? angle : pixels;
        // A sideways movement wins over a vertical one. Turning the wheel down gives a negative
        // delta, for example -120, and so moves the row 120 pixels towards its end.
        barre->setValue(barre->value() - (delta.x() != 0 ? delta.x() : delta.y()));
        return true;
    }
    if (evenement->type() == QEvent::FocusIn) {
        // A tab reached with the keyboard shows whole, clear of the chevrons.
        if (auto* onglet = qobject_cast<QAbstractButton*>(objet); _onglets.contains(onglet))
            _defilement->ensureWidgetVisible(onglet, largeurFleche, 0);
    }
    return QWidget::eventFilter(objet, evenement);
}

void OngletsBureau::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.fillRect(QRect(0, height() - 1, width(), 1), coque_large::grisLigne);
}
