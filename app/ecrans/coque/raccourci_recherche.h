#pragma once

#include <QPointer>
#include <QWidget>

// Wraps a list/detail frame so that Ctrl+F (Command+F) and Meta+F put the focus in the
// list's search field. It takes the focus when it first shows, so the shortcut works
// before the user clicks anywhere.
class RaccourciRecherche final : public QWidget {
    Q_OBJECT
public:
    RaccourciRecherche(QWidget* champRecherche, QWidget* contenu, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    QPointer<QWidget> _champ;
    bool _montre = false;
};
