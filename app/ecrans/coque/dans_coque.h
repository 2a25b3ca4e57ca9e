#pragma once

#include <QWidget>

// Marks the area of the wide shell that holds its sections: a page below it stands in the
// shell (and leaves out its own drawer and home button). It only holds its one child.
//
// of() answers from where the widget stands at the time of the call. A page made with its
// navigator as parent (as the shell makes its section roots) may ask in its constructor;
// a page made without a parent asks once it is placed (showEvent, QEvent::ParentChange).
class DansCoque final : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of enfant, which fills the marker.
    explicit DansCoque(QWidget* enfant, QWidget* parent = nullptr);

    QWidget* enfant() const { return _enfant; }

    // Whether a DansCoque stands above widget (among its parents).
    static bool of(const QWidget* widget);

private:
    QWidget* _enfant;
};
