#pragma once

#include "socle_ui/route_modale.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <optional>

// A side drawer: a panel that slides in from the left edge over a scrim. It is a modal
// route: opening pushes it on a navigator, closing pops it (fermer(), a tap on the scrim,
// Escape, or the navigator's pop()). Only the picture is animated; the route is in or
// out of the stack at once.
class Tiroir final : public RouteModale {
    Q_OBJECT
public:
    // Takes ownership of contenu. The panel is largeur logical pixels wide (never wider
    // than the navigator) and as tall as the navigator.
    Tiroir(QWidget* contenu, int largeur, QWidget* parent = nullptr);

    // Pushes a drawer on the nearest navigator of contexte (pass the page that owns the
    // drawer); the task answers the drawer's result when it closes.
    static QCoro::Task<std::optional<QVariant>> ouvrir(const QWidget* contexte, QWidget* contenu,
                                                       int largeur);
    // The drawer on top of contexte's nearest navigator, if one is open there.
    static Tiroir* ouvert(const QWidget* contexte);

    QWidget* panneau() const { return _panneau; }
    QWidget* contenu() const { return _contenu; }
    int largeur() const { return _largeur; }

protected:
    QRect zoneContenu() const override;
    void peindreSurBarriere(QPainter& peintre) override;
    void appliquerOuverture(qreal ouverture) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    int largeurPanneau() const;

    QWidget* _panneau;
    QWidget* _contenu;
    int _largeur;
};
