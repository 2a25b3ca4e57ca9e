#pragma once

#include "ecrans/visite/visite_guidee.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>

class QWidget;

namespace accueil {

// What the home does later, on its own. After the first frame it waits 4 seconds, runs
// the tour's start-up check, then shows the first unread important news item; that check
// runs again whenever the news list changes, but never while an item is showing, while
// the tour blocks messages or while a page lies above the home (the home's own open drawer
// is not such a page). It also replays the tour from the drawer, once the drawer has gone.
class Planificateur final : public QObject {
public:
    // What shows an important item: actualites_page::montrerActualiteImportante unless
    // replaced (tests observe it here); an empty function restores it.
    using MontrerActualite = std::function<QCoro::Task<void>(QPointer<QWidget>)>;

    // accueil is the home (parent, and context of the tour and of the news item);
    // fermerMenu and ouvrirMenu are what the tour calls on the home's drawer. The wait for
    // the first frame starts at once.
    Planificateur(QWidget* accueil, VisiteGuidee::ActionMenu fermerMenu,
                  VisiteGuidee::ActionMenu ouvrirMenu);

    // The important-news check: shows the first unread important item after the next
    // frame, unless one is showing, messages are blocked or a page lies above the home.
    void messageImportant();
    // Replays the guided tour after the drawer's closing.
    void revoirVisite();

    static void definirMontrerActualite(MontrerActualite montrer);
    // The wait between the first frame and the tour's start-up check (4 seconds).
    static void definirAttenteDemarrage(std::chrono::milliseconds attente);

private:
    static QCoro::Task<void> apresPremiereImage(QPointer<Planificateur> planificateur);
    static QCoro::Task<void> montrerMessage(QPointer<Planificateur> planificateur);
    static QCoro::Task<void> rejouerVisite(QPointer<Planificateur> planificateur);

    QWidget* _accueil;
    VisiteGuidee::ActionMenu _fermerMenu;
    VisiteGuidee::ActionMenu _ouvrirMenu;
    bool _messageEnCours = false;
};

} // namespace accueil
