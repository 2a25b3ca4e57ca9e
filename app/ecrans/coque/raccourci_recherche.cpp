/*
 * Puts the given content in a layout without margins and ties two key sequences to one focus move.
 * The shortcuts react only while the focus is on this widget or one of its children, which is why
 * the first show pulls the focus in.
 */
#include "ecrans/coque/raccourci_recherche.h"

#include <QApplication>
#include <QShortcut>
#include <QVBoxLayout>

RaccourciRecherche::RaccourciRecherche(QWidget* champRecherche, QWidget* contenu, QWidget* parent)
    : QWidget(parent), _champ(champRecherche) {
    setObjectName(QStringLiteral("RaccourciRecherche"));
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(contenu);
    for (const QKeySequence& touches :
         {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::META | Qt::Key_F)}) {
        auto* raccourci = new QShortcut(touches, this);
        raccourci->setContext(Qt::WidgetWithChildrenShortcut);
        raccourci->setAutoRepeat(true);
        // The field is held by a QPointer: once it has been destroyed, the shortcut does nothing.
        connect(raccourci, &QShortcut::activated, this, [this] {
            if (_champ)
                _champ->setFocus(Qt::ShortcutFocusReason);
        });
    }
}

void RaccourciRecherche::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    if (_montre)
        return;
    // Later shows leave the focus where it is.
    _montre = true;
    // Only when the focus is not already somewhere inside.
    const QWidget* actuel = QApplication::focusWidget();
    if (actuel == nullptr || !isAncestorOf(actuel))
        setFocus(Qt::OtherFocusReason);
}
