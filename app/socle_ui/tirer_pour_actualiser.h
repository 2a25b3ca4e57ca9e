#pragma once

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QWidget>
#include <functional>

class QAbstractScrollArea;
class QShortcut;

namespace socle_detail {
class LigneProgression;
}

// Pull-to-refresh around a scrolling list. The list (ownership taken) fills the widget;
// its refresh action runs when the user
// - turns the wheel (or swipes on a touchpad) upwards by two notches or more while the list
//   stands at its top,
// - drags the list past its top by touch by 64 pixels or more (touch drags scroll the list
//   kinetically, and may pull it down even when it all fits), or
// - presses F5 anywhere in the window while the list is shown on the current page.
// A thin progress line stays at the top of the list until the action ends. A pull while
// the action runs starts nothing more; actualiser() called in code always runs it. A
// failure of the action is logged and dropped.
class TirerPourActualiser final : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<void>()>;

    // Wheel travel past the top, in eighths of a degree (one notch is 120).
    static constexpr int seuilMolette = 240;
    // Touch overshoot past the top, in logical pixels.
    static constexpr qreal seuilToucher = 64;

    explicit TirerPourActualiser(QAbstractScrollArea* liste, Action action,
                                 QWidget* parent = nullptr);

    QAbstractScrollArea* liste() const { return _liste; }
    void definirAction(Action action);
    // Runs the action with the progress line shown; completes when it has ended.
    QCoro::Task<void> actualiser();
    // Whether an action started here is still running (the line shows).
    bool enCours() const { return _enCours > 0; }
    QWidget* ligneProgression() const;

Q_SIGNALS:
    // When the last running action has ended.
    void termine();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    // A pull by the user: ignored while an action runs.
    void tirer();
    bool enHaut() const;

    QAbstractScrollArea* _liste;
    Action _action;
    socle_detail::LigneProgression* _ligne;
    QShortcut* _f5;
    int _enCours = 0;
    int _cumulMolette = 0;
    QElapsedTimer _derniereMolette;
    qreal _depassement = 0;
};
