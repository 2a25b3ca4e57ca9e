#pragma once

#include "socle/observable.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

// The guided tour and its start-up check. Static members only.
//
// The tour's steps and overlay come later; for now the start-up check only marks itself
// finished and a replay clears the one-time tip flags without showing anything.
class VisiteGuidee final {
public:
    VisiteGuidee() = delete;

    using ActionMenu = std::function<void()>;

    // Start-up check of the home screen; always ends by marking the check finished.
    static QCoro::Task<void> demarrerSiNouvelle(QPointer<QWidget> contexte, ActionMenu fermerMenu,
                                                ActionMenu ouvrirMenu);
    // Replay from a menu: forgets the one-time tips "liste" and "fiche", then runs the tour.
    static QCoro::Task<void> revoir(QPointer<QWidget> contexte, ActionMenu fermerMenu = {},
                                    ActionMenu ouvrirMenu = {});

    // True while a tour or tip overlay shows.
    static const Observable<bool>& enCours();
    // True while a tour shows or the start-up check has not finished.
    static bool bloqueMessages();

    // Number of replays asked for in this run.
    static int revisions();
};
