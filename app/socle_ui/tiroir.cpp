/*
 * Slides a panel in and out from the left edge of a modal route. appliquerOuverture() turns the
 * route's opening fraction into the panel's position and is applied again on each resize; the
 * strength of the shadow follows the same fraction. ouvrir() creates the drawer and pushes it on
 * the navigator it finds.
 */
#include "socle_ui/tiroir.h"

#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

QCoro::Task<std::optional<QVariant>> sansReponse() {
    co_return std::nullopt;
}

} // namespace

Tiroir::Tiroir(QWidget* contenu, int largeur, QWidget* parent)
    : RouteModale(parent), _panneau(new QWidget(this)), _contenu(contenu),
      _largeur(std::max(0, largeur)) {
    setObjectName(QStringLiteral("Tiroir"));
    _panneau->setObjectName(QStringLiteral("panneauTiroir"));
    // Mouse events the content ignores stop at the panel instead of reaching the route behind it.
    _panneau->setAttribute(Qt::WA_NoMousePropagation);
    _panneau->setAutoFillBackground(true);
    QPalette palette = _panneau->palette();
    palette.setColor(QPalette::Window, Theme::fond);
    _panneau->setPalette(palette);
    auto* disposition = new QVBoxLayout(_panneau);
    disposition->setContentsMargins(0, 0, 0, 0);
    if (_contenu != nullptr)
        disposition->addWidget(_contenu);
    appliquerOuverture(ouverture());
}

QCoro::Task<std::optional<QVariant>> Tiroir::ouvrir(const QWidget* contexte, QWidget* contenu,
                                                    int largeur) {
    Navigateur* navigateur = Navigateur::le(contexte);
    if (navigateur == nullptr) {
        // The caller has given contenu away, so with no navigator to receive it, it is freed here.
        delete contenu;
        return sansReponse();
    }
    return navigateur->push(new Tiroir(contenu, largeur));
}

Tiroir* Tiroir::ouvert(const QWidget* contexte) {
    Navigateur* navigateur = Navigateur::le(contexte);
    return navigateur != nullptr ? qobject_cast<Tiroir*>(navigateur->pageCourante()) : nullptr;
}

int Tiroir::largeurPanneau() const {
    return std::min(_largeur, width());
}

QRect Tiroir::zoneContenu() const {
    return _panneau->geometry();
}

void Tiroir::peindreSurBarriere(QPainter& peintre) {
    // A shadow along the panel's right edge.
    const int bord = _panneau->geometry().right() + 1;
    QLinearGradient degrade(bord, 0, bord + 8, 0);
    // The alpha is 60 at full opening and 30 at half, so the shadow fades in with the panel.
    degrade.setColorAt(0, QColor(0, 0, 0, static_cast<int>(60 * ouverture())));
    degrade.setColorAt(1, QColor(0, 0, 0, 0));
    peintre.fillRect(QRect(bord, 0, 8, height()), degrade);
}

void Tiroir::appliquerOuverture(qreal ouverture) {
    const int largeur = largeurPanneau();
    // With a 300 pixel panel, an opening of 0.25 gives x = -225, which leaves 75 pixels in view.
    const int x = -static_cast<int>(std::lround((1.0 - ouverture) * largeur));
    _panneau->setGeometry(x, 0, largeur, height());
}

void Tiroir::resizeEvent(QResizeEvent* evenement) {
    RouteModale::resizeEvent(evenement);
    appliquerOuverture(ouverture());
}
