/*
 * Wraps a scroll area and turns wheel travel, touch overshoot and F5 into one refresh coroutine.
 * The event filter on the list's viewport adds up pulls and hands them to tirer(), which drops
 * them while a run is in progress. actualiser() does the work and counts overlapping runs in
 * _enCours, so that the progress line hides and termine() fires when the count returns to zero.
 */
#include "socle_ui/tirer_pour_actualiser.h"

#include "noyau/journal.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/navigateur.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QScrollEvent>
#include <QScroller>
#include <QScrollerProperties>
#include <QShortcut>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace socle_detail {

// An indeterminate linear progress line: a segment running across in the highlight colour
// over a pale track.
class LigneProgression final : public QWidget {
public:
    explicit LigneProgression(QWidget* parent)
        : QWidget(parent), _course(new QVariantAnimation(this)) {
        setObjectName(QStringLiteral("ligneProgression"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(4);
        _course->setStartValue(0.0);
        _course->setEndValue(1.0);
        _course->setDuration(1400);
        _course->setLoopCount(-1);
        connect(_course, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    // The endless animation runs between show and hide, so a hidden line causes no repaints.
    void showEvent(QShowEvent* evenement) override {
        _course->start();
        QWidget::showEvent(evenement);
    }
    void hideEvent(QHideEvent* evenement) override {
        _course->stop();
        QWidget::hideEvent(evenement);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        const QColor couleur = palette().color(QPalette::Highlight);
        QColor piste = couleur;
        piste.setAlphaF(0.24f);
        peintre.fillRect(rect(), piste);
        // The segment is a third of the width and enters from the left.
        const qreal largeur = width() / 3.0;
        // At width 300 the segment is 100 wide and x goes from -100 to 300: fully outside on the
        // left, centred at 100 halfway, gone on the right, so the loop restarts without a visible
        // jump.
        const qreal x = -largeur + _course->currentValue().toReal() * (width() + largeur);
        peintre.fillRect(QRectF(x, 0, largeur, height()), couleur);
    }

private:
    QVariantAnimation* _course;
};

} // namespace socle_detail

TirerPourActualiser::TirerPourActualiser(QAbstractScrollArea* liste, Action action, QWidget* parent)
    : QWidget(parent), _liste(liste), _action(std::move(action)),
      _ligne(new socle_detail::LigneProgression(this)), _f5(new QShortcut(Qt::Key_F5, this)) {
    setObjectName(QStringLiteral("TirerPourActualiser"));
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_liste);
    _ligne->hide();
    // addWidget() has just made the list a child too, stacked above the older line; raising puts
    // the line back on top.
    _ligne->raise();
    _liste->viewport()->installEventFilter(this);
    // Touch drags scroll the list, and may pull it past its top even when it all fits.
    QScroller::grabGesture(_liste->viewport(), QScroller::TouchGesture);
    QScrollerProperties proprietes = QScroller::scroller(_liste->viewport())->scrollerProperties();
    proprietes.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    QScroller::scroller(_liste->viewport())->setScrollerProperties(proprietes);
    _f5->setContext(Qt::WindowShortcut);
    connect(_f5, &QShortcut::activated, this, [this] {
        // Only the list the user sees: not one under a dialog or on a covered page.
        if (isVisible() && Navigateur::estCourante(this))
            tirer();
    });
}

void TirerPourActualiser::definirAction(Action action) {
    _action = std::move(action);
}

QWidget* TirerPourActualiser::ligneProgression() const {
    return _ligne;
}

bool TirerPourActualiser::enHaut() const {
    const QScrollBar* barre = _liste->verticalScrollBar();
    // When everything fits, the bar's minimum and maximum coincide and the list counts as at its
    // top.
    return barre->value() <= barre->minimum();
}

void TirerPourActualiser::tirer() {
    // Cleared before the test, so that travel gathered during a run is not saved up for a second
    // refresh.
    _cumulMolette = 0;
    _depassement = 0;
    if (enCours())
        return;
    socle::sansAttendre(actualiser(), "Actualisation");
}

QCoro::Task<void> TirerPourActualiser::actualiser() {
    // The widget may be destroyed while the action is awaited; this guard lives in the coroutine
    // frame and is checked before members are touched again.
    QPointer<TirerPourActualiser> moi(this);
    ++_enCours;
    _ligne->setGeometry(0, 0, width(), _ligne->height());
    _ligne->show();
    _ligne->raise();
    try {
        if (_action) {
            QCoro::Task<void> tache = _action();
            co_await tache;
        }
    } catch (const std::exception& erreur) {
        qCWarning(lcSocle) << "Actualisation :" << erreur.what();
    } catch (...) {
        qCWarning(lcSocle) << "Actualisation : erreur inconnue";
    }
    if (!moi)
        co_return;
    // Two overlapping runs count 2, then 1, then 0: the first to end leaves the line showing.
    if (--_enCours == 0) {
        _ligne->hide();
        Q_EMIT termine();
    }
}

bool TirerPourActualiser::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet != _liste->viewport())
        return QWidget::eventFilter(objet, evenement);
    switch (evenement->type()) {
    case QEvent::Wheel: {
        const auto* molette = static_cast<QWheelEvent*>(evenement);
        const int dy =
            molette->angleDelta().y() != 0 ? molette->angleDelta().y() : molette->pixelDelta().y();
        // A pause of more than a second starts a new pull.
        if (_derniereMolette.isValid() && _derniereMolette.elapsed() > 1000)
            _cumulMolette = 0;
        _derniereMolette.restart();
        // The filter runs before the list scrolls, so the notch that brings the list to its top
        // does not count. Two further notches give 120 + 120 = 240 and start a refresh; a downward
        // or purely horizontal move resets the sum.
        if (dy > 0 && enHaut()) {
            _cumulMolette += dy;
            if (_cumulMolette >= seuilMolette)
                tirer();
        } else {
            _cumulMolette = 0;
        }
        break;
    }
    case QEvent::Scroll: {
        // Kinetic scrolling reports how far the content is dragged past its edges.
        const auto* defilement = static_cast<QScrollEvent*>(evenement);
        if (defilement->scrollState() == QScrollEvent::ScrollStarted)
            _depassement = 0;
        // The content springs back before the scroll finishes, so the furthest pull is kept: y
        // values of -20, -70 and 0 leave 70, which passes 64.
        _depassement = std::max(_depassement, -defilement->overshootDistance().y());
        if (defilement->scrollState() == QScrollEvent::ScrollFinished) {
            if (_depassement >= seuilToucher)
                tirer();
            _depassement = 0;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objet, evenement);
}

void TirerPourActualiser::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    // The line is outside the layout, so its width has to follow by hand.
    _ligne->setGeometry(0, 0, width(), _ligne->height());
}
