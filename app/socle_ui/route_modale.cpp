/*
 * Runs a modal route from its opening to its deletion. One value, _ouverture, drives both the
 * barrier's alpha and the subclass hook, and one animation raises it while another lowers it.
 * Barrier taps and Escape end in fermer(), which hands the route to its parent navigator; entrer()
 * and quitter() are the calls the navigator makes in return. Once _enSortie is set it stays set,
 * and later calls to fermer() do nothing.
 */
#include "socle_ui/route_modale.h"

#include "socle_ui/navigateur.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {

bool& animations() {
    static bool actives = true;
    return actives;
}

} // namespace

RouteModale::RouteModale(QWidget* parent)
    : QWidget(parent), _couleurBarriere(QColor::fromRgba(0x8A000000)) {
    // The focus falls back on the route itself when its content takes none, so that
    // Escape still reaches it.
    setFocusPolicy(Qt::ClickFocus);
}

void RouteModale::fermer(std::optional<QVariant> resultat) {
    if (_enSortie)
        return;
    // Only the direct parent counts. _enSortie is left alone on this path because quitter() sets
    // it: when retirer() refuses (the only page left), the route stays open and can still be
    // closed later.
    if (auto* navigateur = qobject_cast<Navigateur*>(parentWidget())) {
        navigateur->retirer(this, std::move(resultat));
        return;
    }
    // Never pushed: nothing waits for it.
    _enSortie = true;
    hide();
    deleteLater();
}

void RouteModale::definirCouleurBarriere(const QColor& couleur) {
    _couleurBarriere = couleur;
    update();
}

RouteModale* RouteModale::de(const QWidget* widget) {
    for (const QWidget* courant = widget; courant != nullptr; courant = courant->parentWidget())
        if (auto* route = qobject_cast<const RouteModale*>(courant))
            return const_cast<RouteModale*>(route);
    return nullptr;
}

bool RouteModale::animationsActives() {
    return animations();
}

void RouteModale::definirAnimationsActives(bool actives) {
    animations() = actives;
}

void RouteModale::entrer() {
    if (!animationsActives()) {
        definirOuverture(1.0);
        return;
    }
    // _ouverture starts at 1.0, so without this the route could be painted fully open before the
    // first animation step.
    definirOuverture(0.0);
    _animation = new QVariantAnimation(this);
    _animation->setDuration(dureeAnimationMs);
    _animation->setEasingCurve(QEasingCurve::OutCubic);
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    connect(_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& valeur) { definirOuverture(valeur.toReal()); });
    _animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void RouteModale::quitter() {
    _enSortie = true;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Two running animations would both write _ouverture.
    if (_animation != nullptr)
        _animation->stop(); // and deleted
    if (!animationsActives() || !isVisible()) {
        hide();
        deleteLater();
        return;
    }
    auto* sortie = new QVariantAnimation(this);
    sortie->setDuration(dureeAnimationMs);
    sortie->setEasingCurve(QEasingCurve::InCubic);
    // Starts from the opening reached so far: a route closed at 0.6 fades from 0.6 to 0 instead of
    // jumping to 1 first.
    sortie->setStartValue(_ouverture);
    sortie->setEndValue(0.0);
    connect(sortie, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& valeur) { definirOuverture(valeur.toReal()); });
    connect(sortie, &QVariantAnimation::finished, this, [this] {
        hide();
        deleteLater();
    });
    sortie->start(QAbstractAnimation::DeleteWhenStopped);
}

void RouteModale::definirOuverture(qreal ouverture) {
    _ouverture = ouverture;
    appliquerOuverture(ouverture);
    update();
}

void RouteModale::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    QColor barriere = _couleurBarriere;
    // Scales the colour's own alpha: the default barrier (0x8A, about 0.54) is drawn at about 0.27
    // when half open.
    barriere.setAlphaF(barriere.alphaF() * _ouverture);
    peintre.fillRect(rect(), barriere);
    peindreSurBarriere(peintre);
}

void RouteModale::mousePressEvent(QMouseEvent* evenement) {
    // Remembered until the release, so a drag from the content to the barrier does not close the
    // route. An empty zoneContenu(), the default, contains no point: the whole route is then
    // barrier.
    _appuiSurBarriere = !zoneContenu().contains(evenement->position().toPoint());
    evenement->accept();
}

void RouteModale::mouseReleaseEvent(QMouseEvent* evenement) {
    const bool surBarriere =
        _appuiSurBarriere && !zoneContenu().contains(evenement->position().toPoint());
    _appuiSurBarriere = false;
    evenement->accept();
    if (surBarriere && _fermableParBarriere && evenement->button() == Qt::LeftButton)
        fermer();
}

void RouteModale::keyPressEvent(QKeyEvent* evenement) {
    if (evenement->key() == Qt::Key_Escape && evenement->modifiers() == Qt::NoModifier) {
        evenement->accept();
        fermer();
        return;
    }
    QWidget::keyPressEvent(evenement);
}

bool RouteModale::focusNextPrevChild(bool suivant) {
    // Keeps Tab inside the route: the page below stays visible but out of reach.
    QWidget* depart = focusWidget() != nullptr ? focusWidget() : this;
    QWidget* widget = depart;
    for (int pas = 0; pas < 100000; ++pas) {
        widget = suivant ? widget->nextInFocusChain() : widget->previousInFocusChain();
        if (widget == nullptr || widget == depart)
            break;
        // The focus chain runs through the whole window, so widgets outside the route come up here
        // and must be skipped.
        if (isAncestorOf(widget) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
            widget->isVisibleTo(this)) {
            widget->setFocus(suivant ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // True even when no widget took the focus: with false, the Tab key would go on to the parent
    // widget.
    return true;
}
