#pragma once

#include <QWidget>

// Marks a page shown inside the detail pane of a wide browser rather than as a page of
// its own: the page then leaves out what only a page of its own needs. It only holds its
// content.
//
// of() answers from where the widget stands at the time of the call: a page made without
// a parent asks once it is placed (showEvent, QEvent::ParentChange).
class DansPanneau final : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of contenu, which fills the marker.
    explicit DansPanneau(QWidget* contenu, QWidget* parent = nullptr);

    QWidget* contenu() const { return _contenu; }

    // Whether a DansPanneau stands above widget (among its parents).
    static bool of(const QWidget* widget);

private:
    QWidget* _contenu;
};
