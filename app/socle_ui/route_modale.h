#pragma once

#include <QColor>
#include <QPointer>
#include <QVariant>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

// A route drawn over the page below it (dialog, drawer): a barrier covers the whole
// navigator and takes every pointer input, its content stands in zoneContenu(). Pushed on
// a Navigateur like any page; closing it pops it from there.
//
// - A tap on the barrier (press and release outside the content) closes the route without
//   a result, unless definirFermableParBarriere(false). Escape always closes it.
// - Tab and Backtab stay inside the route while it has the focus.
// - The route is out of the stack as soon as it is closed; only its picture then fades out
//   (no pointer input reaches it meanwhile) before it is deleted. Tests turn the animations
//   off with definirAnimationsActives(false): everything then happens at once.
class RouteModale : public QWidget {
    Q_OBJECT
public:
    explicit RouteModale(QWidget* parent = nullptr);

    // Pops this route from its navigator with resultat. Does nothing once closed.
    void fermer(std::optional<QVariant> resultat = std::nullopt);
    bool enSortie() const { return _enSortie; }

    QColor couleurBarriere() const { return _couleurBarriere; }
    void definirCouleurBarriere(const QColor& couleur);
    bool fermableParBarriere() const { return _fermableParBarriere; }
    void definirFermableParBarriere(bool fermable) { _fermableParBarriere = fermable; }

    // The modal route holding widget (widget itself or an ancestor), or nullptr.
    static RouteModale* de(const QWidget* widget);

    // Process-wide switch of the opening and closing animations (on by default).
    static bool animationsActives();
    static void definirAnimationsActives(bool actives);
    static constexpr int dureeAnimationMs = 200;

protected:
    // Where the content stands; the rest is barrier.
    virtual QRect zoneContenu() const { return {}; }
    // Paints what lies over the barrier (a card, a shadow); the barrier is already drawn.
    virtual void peindreSurBarriere(QPainter&) {}
    // Animation step, t from 0 (closed) to 1 (open); the barrier follows t on its own.
    virtual void appliquerOuverture(qreal) {}

    void paintEvent(QPaintEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    bool focusNextPrevChild(bool suivant) override;

    qreal ouverture() const { return _ouverture; }

private:
    friend class Navigateur;
    // Called by the navigator once pushed, and once taken out of the stack.
    void entrer();
    void quitter();
    void definirOuverture(qreal ouverture);

    QColor _couleurBarriere;
    bool _fermableParBarriere = true;
    bool _appuiSurBarriere = false;
    bool _enSortie = false;
    qreal _ouverture = 1.0;
    QPointer<QVariantAnimation> _animation;
};
