/*
 * Runs the guided tour as a small state machine: an asynchronous move looks for the next step that
 * can be shown, and a deferred layout pass draws whatever the state then says. _aller opens or
 * closes the menu, has _montrer scroll the target into view, and ends in montrerEtape or _fermer.
 * While _enMouvement is set, the next and previous actions do nothing and the bubble stays hidden.
 * A move can outlive the overlay, so after its waits it checks that the overlay still exists and
 * is open. The outcome sits in a shared Fin, which a waiting caller keeps alive.
 */
#include "ecrans/visite/calque_visite.h"

#include "ecrans/visite/bulle_visite.h"
#include "ecrans/visite/cibles_visite.h"
#include "ecrans/visite/fleche_visite.h"
#include "ecrans/visite/voile_visite.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/couche_superposee.h"
#include "socle_ui/route_modale.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

namespace visite {

namespace {

using namespace std::chrono_literals;

constexpr int dureeEntreeMs = 220;
constexpr int dureeSortieMs = 180;
constexpr int dureeDefilementMs = 300;
// Where a scrolled target ends up: 0 at the leading edge of the visible area, 1 at its
// trailing edge.
constexpr qreal alignementDefilement = 0.2;

// One value shared by all tours; _aller reads it afresh before each wait, so a change applies from
// the next menu switch.
std::chrono::milliseconds& attenteMenu() {
    static std::chrono::milliseconds attente = 350ms;
    return attente;
}

// The window's system insets: none on a desktop window.
const QMarginsF margesSysteme;

// The ease-in-out curve of the scrolling.
QEasingCurve courbeDefilement() {
    QEasingCurve courbe(QEasingCurve::BezierSpline);
    courbe.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return courbe;
}

// Scrolls barre so that a target lying from debut to debut + longueur (in the visible
// area's coordinates) stands at the alignment; answers whether it moves.
bool defiler(QScrollBar* barre, int debut, int longueur, int visible, bool anime) {
    // A bar without a range means the content fits, so there is nothing to scroll.
    if (barre == nullptr || barre->maximum() <= barre->minimum())
        return false;
    // With the bar at 100, a target at 500 that is 50 long and a visible length of 400, the gap is
    // (400 - 50) * 0.2 = 70 and the bar goes to 530, if its range allows.
    const int voulu =
        qBound(barre->minimum(),
               barre->value() + debut -
                   static_cast<int>(std::lround((visible - longueur) * alignementDefilement)),
               barre->maximum());
    // Already in place, or held there by the end of the range; answering false spares the caller
    // the wait for an animation.
    if (voulu == barre->value())
        return false;
    if (!anime) {
        barre->setValue(voulu);
        return true;
    }
    // The bar owns the animation, so it cannot outlive its target. The function returns as the
    // animation starts; defilerVers does the waiting.
    auto* animation = new QPropertyAnimation(barre, "value", barre);
    animation->setDuration(dureeDefilementMs);
    animation->setEasingCurve(courbeDefilement());
    animation->setStartValue(barre->value());
    animation->setEndValue(voulu);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return true;
}

} // namespace

// The focused widget is noted here, before the overlay takes the focus, so that _fermer can give
// it back. The veil, arrow and bubble are created from bottom to top, which is their stacking
// order.
Visite::Visite(QList<EtapeVisite> etapes, ActionMenu ouvrirMenu, ActionMenu fermerMenu,
               QWidget* parent)
    : QWidget(parent), _etapes(std::move(etapes)), _ouvrirMenu(std::move(ouvrirMenu)),
      _fermerMenu(std::move(fermerMenu)), _fin(std::make_shared<Fin>()),
      _focusAvant(QApplication::focusWidget()), _voile(new Voile(this)), _fleche(new Fleche(this)),
      _bulle(new Bulle(this)) {
    // reconstruire reads the current step even before one has been shown, so index 0 must exist.
    Q_ASSERT(!_etapes.isEmpty());
    setObjectName(QStringLiteral("visiteGuidee"));
    setFocusPolicy(Qt::StrongFocus);
    _fleche->hide();
    _bulle->hide();
    connect(_voile, &Voile::touche, this, &Visite::_suivante);
    connect(_bulle, &Bulle::surSuivant, this, &Visite::_suivante);
    connect(_bulle, &Bulle::surFermer, this, &Visite::_fermer);
}

Visite::~Visite() {
    terminer(std::nullopt);
}

void Visite::definirAttenteMenu(std::chrono::milliseconds attente) {
    attenteMenu() = attente;
}

QCoro::Task<std::optional<bool>> Visite::resultat() const {
    // The coroutine is static and holds its own share of Fin, so it never touches the overlay,
    // which may be deleted while a caller waits.
    return attendreFin(_fin);
}

QCoro::Task<std::optional<bool>> Visite::attendreFin(std::shared_ptr<Fin> fin) {
    // The signal is not repeated: a caller that arrives after the end must skip the wait and read
    // the stored result.
    if (!fin->finie)
        co_await qCoro(&fin->signal, &SignalVolUnique::termine);
    co_return fin->resultat;
}

void Visite::terminer(std::optional<bool> resultat) {
    if (_fin->finie)
        return;
    // The flag and result are stored before the signal, because a resumed waiter reads them. The
    // first call wins, so the destructor changes nothing after _fermer.
    _fin->finie = true;
    _fin->resultat = resultat;
    Q_EMIT _fin->signal.termine();
}

// ---- Showing and closing ----------------------------------------------------------------

void Visite::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    // A widget can be shown again after being hidden; only the first time starts the tour.
    if (_demarree)
        return;
    _demarree = true;
    if (RouteModale::animationsActives())
        fondre(0, 1, dureeEntreeMs, false);
    prevoirReconstruction();
    // After the first frame: the focus, then the first step that can be shown.
    QTimer::singleShot(0, this, [this] {
        if (!monte())
            return;
        prendreFocus();
        socle::sansAttendre(_aller(0, +1), "La visite guidée");
    });
}

void Visite::_fermer() {
    if (_fermee)
        return;
    _fermee = true;
    // Out of the way at once; only the picture fades.
    CoucheSuperposee::definirTransparente(this, true);
    // The focus goes back only if the overlay still holds it; if it has moved elsewhere, it is
    // left there.
    if (hasFocus() || isAncestorOf(QApplication::focusWidget())) {
        clearFocus();
        if (_focusAvant && _focusAvant->isVisible())
            _focusAvant->setFocus(Qt::OtherFocusReason);
    }
    // Both branches end in deleteLater, since this can run inside a signal from the bubble or
    // inside _aller, which still use the object on their way out.
    if (RouteModale::animationsActives() && isVisible()) {
        fondre(1, 0, dureeSortieMs, true);
    } else {
        hide();
        deleteLater();
    }
    terminer(_uneEtapeMontree);
}

void Visite::fondre(qreal de, qreal a, int dureeMs, bool puisSupprimer) {
    // The widget owns its effect and drops the previous one, so closing during the fade-in
    // replaces that effect with the new one, starting from full opacity.
    auto* effet = new QGraphicsOpacityEffect(this);
    effet->setOpacity(de);
    setGraphicsEffect(effet);
    auto* animation = new QPropertyAnimation(effet, "opacity", this);
    animation->setDuration(dureeMs);
    animation->setStartValue(de);
    animation->setEndValue(a);
    connect(animation, &QPropertyAnimation::finished, this, [this, puisSupprimer] {
        if (puisSupprimer) {
            hide();
            deleteLater();
        } else {
            // Without the effect the overlay is painted directly again, not through an offscreen
            // picture.
            setGraphicsEffect(nullptr);
        }
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void Visite::prendreFocus() {
    setFocus(Qt::OtherFocusReason);
}

// ---- Moving -----------------------------------------------------------------------------

void Visite::_suivante() {
    if (_enMouvement || _fermee)
        return;
    // With three steps, next on index 2 closes the tour.
    if (_etapeCourante == _etapes.size() - 1) {
        _fermer();
        return;
    }
    socle::sansAttendre(_aller(_etapeCourante + 1, +1), "La visite guidée");
}

void Visite::_precedente() {
    if (_enMouvement || _fermee || _etapeCourante == 0)
        return;
    socle::sansAttendre(_aller(_etapeCourante - 1, -1), "La visite guidée");
}

QCoro::Task<void> Visite::_aller(int depart, int direction) {
    // The coroutine's frame survives the widget, so this guard must be tested after a wait before
    // any member is used.
    QPointer<Visite> garde(this);
    _enMouvement = true;
    prevoirReconstruction();
    const int nombre = static_cast<int>(_etapes.size());
    for (int c = depart; c >= 0 && c < nombre; c += direction) {
        // A copy, because a reference into _etapes would dangle if the overlay went away during a
        // wait.
        const EtapeVisite etape = _etapes.at(c);
        // Without a callback to open the menu, a step inside it is tried like the others, with no
        // wait.
        const bool menuVoulu = etape.dansMenu && static_cast<bool>(_ouvrirMenu);
        // Acts only on a change: for steps outside, inside, inside, outside, the menu opens before
        // the second and closes before the fourth, with two waits in all.
        if (menuVoulu != _menuOuvert) {
            _menuOuvert = menuVoulu;
            if (menuVoulu)
                _ouvrirMenu();
            else if (_fermerMenu)
                _fermerMenu();
            const std::chrono::milliseconds attente = attenteMenu();
            co_await QCoro::sleepFor(attente);
            if (garde.isNull() || !garde->monte())
                co_return;
            // The menu may have taken the focus as it opened or closed; the overlay needs it back
            // to receive the keys.
            prendreFocus();
        }
        // A step without a target has nothing to bring on screen, so it can be shown at once.
        bool montree = !etape.aUneCible();
        if (!montree) {
            QCoro::Task<bool> tache = _montrer(etape);
            montree = co_await tache;
            if (garde.isNull() || !garde->monte())
                co_return;
        }
        if (montree) {
            montrerEtape(c);
            co_return;
        }
    }
    if (direction < 0 && _uneEtapeMontree) {
        // Nothing before: the step shown before stays.
        _enMouvement = false;
        prevoirReconstruction();
        co_return;
    }
    // Reached when a forward search runs past the last step, or a backward one finds nothing and
    // no step was ever shown.
    _fermer();
}

void Visite::montrerEtape(int index) {
    // The index changes only here, once a step is known to be showable, so a failed search leaves
    // the earlier one in place.
    _etapeCourante = index;
    _enMouvement = false;
    _uneEtapeMontree = true;
    prevoirReconstruction();
}

QCoro::Task<bool> Visite::_montrer(EtapeVisite etape) {
    QPointer<Visite> garde(this);
    const QSizeF ecran(size());
    std::optional<QRectF> zone = rectangle(etape);
    // Guarded, as the view may be destroyed while the scrolling is awaited.
    QPointer<QWidget> vue = etape.cible != nullptr ? etape.cible->vue() : nullptr;
    const bool attachee = vue && vue->window() == window() && vue->isVisible();
    // Scrolls only if the rectangle is unknown or crosses the top or bottom: in an overlay 800
    // high, a target from 780 to 830 does.
    if (attachee && (!zone || zone->top() < margesSysteme.top() ||
                     zone->bottom() > ecran.height() - margesSysteme.bottom())) {
        QCoro::Task<void> defilement = defilerVers(vue);
        co_await defilement;
        // A wait of zero gives the event loop a turn, so that pending layout work can settle
        // before the target is measured again.
        const std::chrono::milliseconds image(0);
        co_await QCoro::sleepFor(image);
        if (garde.isNull() || !garde->monte())
            co_return false;
        zone = rectangle(etape);
    }
    // Overlapping the overlay is enough; a target taller than the window still counts as shown.
    co_return zone && !zone->isEmpty() && zone->intersects(QRectF(QPointF(0, 0), ecran));
}

QCoro::Task<void> Visite::defilerVers(QPointer<QWidget> vue) {
    const bool anime = RouteModale::animationsActives();
    bool mouvement = false;
    // From the innermost scroll area out; each brings the one inside it (or the target).
    QWidget* cible = vue;
    for (QWidget* parent = vue->parentWidget(); parent != nullptr;
         parent = parent->parentWidget()) {
        auto* zone = qobject_cast<QAbstractScrollArea*>(parent);
        if (zone == nullptr || !zone->viewport()->isAncestorOf(cible))
            continue;
        // Item views may scroll by whole items: their bars are not in pixels.
        auto* elements = qobject_cast<QAbstractItemView*>(zone);
        const bool parPixels = elements == nullptr ||
                               elements->verticalScrollMode() == QAbstractItemView::ScrollPerPixel;
        if (parPixels) {
            // Measured before any animation has advanced, in the viewport's coordinates, which is
            // what defiler expects.
            const QRect place(cible->mapTo(zone->viewport(), QPoint(0, 0)), cible->size());
            const QSize visible = zone->viewport()->size();
            mouvement |= defiler(zone->verticalScrollBar(), place.top(), place.height(),
                                 visible.height(), anime);
            mouvement |= defiler(zone->horizontalScrollBar(), place.left(), place.width(),
                                 visible.width(), anime);
        }
        // The next area out aligns this whole area, whose place does not depend on its own
        // scrolling, so the animations can run at the same time.
        cible = zone;
    }
    // The animations start together and last equally long, so one wait covers them all.
    if (mouvement && anime) {
        const std::chrono::milliseconds duree(dureeDefilementMs);
        co_await QCoro::sleepFor(duree);
    }
}

// ---- Keyboard ---------------------------------------------------------------------------

void Visite::keyPressEvent(QKeyEvent* evenement) {
    // Holding a key down must not race through the steps; an ignored event goes on to the parent
    // widget.
    if (evenement->isAutoRepeat() || _fermee) {
        evenement->ignore();
        return;
    }
    switch (evenement->key()) {
    case Qt::Key_Escape:
        _fermer();
        break;
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        _suivante();
        break;
    case Qt::Key_Left:
        _precedente();
        break;
    default:
        evenement->ignore();
        return;
    }
    evenement->accept();
}

bool Visite::focusNextPrevChild(bool) {
    // The focus stays on the overlay: nothing below can be reached.
    return true;
}

// ---- Layers -----------------------------------------------------------------------------

std::optional<QRectF> Visite::rectangle(const EtapeVisite& etape) const {
    const std::optional<QRect> zone = etape.rectangle();
    if (!zone)
        return std::nullopt;
    if (etape.cible != nullptr && !etape.zone) {
        // A view of another window is not on this one.
        const QWidget* vue = etape.cible->vue();
        if (vue == nullptr || vue->window() != window())
            return std::nullopt;
    }
    // Moves from window coordinates to the overlay's: with the overlay 40 below the window's top,
    // a zone at y = 100 becomes y = 60.
    return QRectF(*zone).translated(-QPointF(mapTo(window(), QPoint(0, 0))));
}

void Visite::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    _voile->setGeometry(rect());
    _fleche->setGeometry(rect());
    prevoirReconstruction();
}

void Visite::prevoirReconstruction() {
    // Several requests in one turn of the event loop give a single layout pass.
    if (_reconstructionPrevue)
        return;
    _reconstructionPrevue = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the pass, so that a request made during it schedules another.
        _reconstructionPrevue = false;
        reconstruire();
    });
}

void Visite::reconstruire() {
    const QSizeF ecran(size());
    std::optional<QRectF> ouverture;
    const EtapeVisite& etape = _etapes.at(_etapeCourante);
    // During a move the target may still be scrolling, so no hole is given and the arrow is hidden
    // as well.
    if (!_enMouvement)
        ouverture = trou(rectangle(etape), ecran);
    _voile->definirTrou(ouverture);
    qreal largeur = largeurBulle(ecran);
    // The side is chosen with the preferred width, then the width is fitted to the room on that
    // side; the order matters.
    const Cote cote = choisirCote(ouverture, ecran, largeur);
    largeur = largeurPourCote(largeur, ouverture, cote);
    _fleche->definir(ouverture, cote, largeur);
    _fleche->setVisible(ouverture.has_value());
    if (_enMouvement) {
        _bulle->hide();
        return;
    }
    // The texts must be set before measuring, since the bubble's height depends on how they wrap
    // at width bw.
    _bulle->definir(etape, _etapeCourante, static_cast<int>(_etapes.size()));
    const int bw = std::max(0, static_cast<int>(std::floor(largeur)));
    int bh = _bulle->hasHeightForWidth() ? _bulle->heightForWidth(bw) : _bulle->sizeHint().height();
    // A long text cannot push the bubble past its maximum height; the position is then computed
    // from the capped size.
    bh = std::clamp(bh, 0, static_cast<int>(hauteurMaxBulle(ecran.height())));
    const QPointF coin = positionBulle(ouverture, cote, QSizeF(bw, bh), ecran, margesSysteme);
    _bulle->setGeometry(QRect(
        QPoint(static_cast<int>(std::lround(coin.x())), static_cast<int>(std::lround(coin.y()))),
        QSize(bw, bh)));
    _bulle->show();
    _bulle->raise();
}

} // namespace visite
