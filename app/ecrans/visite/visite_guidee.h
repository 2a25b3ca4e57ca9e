#pragma once

#include "ecrans/visite/etape_visite.h"
#include "noyau/observable.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class CleVisite;
class S;

// The guided tour of the home screen and the one-time tips of the medicine screens.
// Static members only; everything runs on the UI thread.
//
// The tour is due while the preference "com.brenlot.visiteVue" is below 2; it records 2
// once it has shown a step. A tip set `id` is due while "com.brenlot.conseilsVus.<id>" is
// not above 0 and records 1 once shown. At most one overlay shows at a time (enCours).
// The overlay stands on the overlay layer of the context's window (CoucheSuperposee); with
// no such layer nothing is shown.
class VisiteGuidee final {
public:
    VisiteGuidee() = delete;

    using ActionMenu = std::function<void()>;
    // The steps of a tip set, built for the language they are shown in.
    using ConstructeurEtapes = std::function<QList<EtapeVisite>(const S&)>;

    // Start-up check of the home screen: when the tour is due and contexte is still there,
    // waits for the settings and news loads in progress (at most 8 seconds), then runs the
    // tour when nothing covers the home. Whatever happens, marks the check finished.
    static QCoro::Task<void> demarrerSiNouvelle(QPointer<QWidget> contexte, ActionMenu fermerMenu,
                                                ActionMenu ouvrirMenu);
    // Runs the tour now unless an overlay shows; ends when it has closed or was not shown.
    // Narrow windows need ouvrirMenu: without it there is no tour.
    static QCoro::Task<void> demarrer(QPointer<QWidget> contexte, ActionMenu fermerMenu,
                                      ActionMenu ouvrirMenu);
    // Replay from a menu: forgets the tips "liste" and "fiche", then runs the tour.
    static QCoro::Task<void> revoir(QPointer<QWidget> contexte, ActionMenu fermerMenu = {},
                                    ActionMenu ouvrirMenu = {});

    // Shows the tips `id` once per installation; lets no error escape. Nothing happens while
    // a request for the same id waits, nor once the tips were seen. Otherwise it waits for
    // the start-up check (at most 20 seconds) and for any overlay to go (looking every 400
    // ms), then 700 ms; when the view of `contexte` is still shown and on top of its
    // navigators, it builds the steps in the current language and shows those that can be
    // shown, provided there are at least `minimum` of them and one has a target; only then
    // are the tips recorded as seen.
    static QCoro::Task<void> conseils(QPointer<QWidget> contexte, QString id,
                                      ConstructeurEtapes construire, int minimum = 1);
    // Whether a request for the tips `id` is waiting.
    static bool conseilsEnAttente(const QString& id);

    // True while a tour or tip overlay shows.
    static const Observable<bool>& enCours();
    // True while an overlay shows or the start-up check has not finished: the home holds
    // back its important news meanwhile.
    static bool bloqueMessages();

    // Where the view holding cle is, in its window's coordinates: nothing while the key is
    // not attached or its view is not shown.
    static std::optional<QRect> rectangle(const CleVisite& cle);

    // The tour's steps for the window of contexte, with the prescription spaces' flags as
    // they are now. A narrow window (the home with its drawer) gets none without a drawer
    // (avecMenu false).
    static QList<EtapeVisite> _etapes(const QWidget* contexte, bool avecMenu);

    // Number of replays asked for in this run.
    static int revisions();

    // The waits, shortened by tests.
    struct Attentes {
        // For the settings and news loads at start-up.
        std::chrono::milliseconds chargements{8000};
        // Of a tip for the start-up check.
        std::chrono::milliseconds verification{20000};
        // Between two looks of a tip at a showing overlay.
        std::chrono::milliseconds sondage{400};
        // Of a tip before it shows.
        std::chrono::milliseconds avantConseils{700};
    };
    static void definirAttentes(const Attentes& attentes);
    // What the start-up check waits for: the settings and news loads in progress (tests
    // put loads of their own in their place; an empty function restores them).
    static void definirChargements(std::function<QCoro::Task<void>()> chargements);
    // For the tests of screens that ask for tips: when set, tips are handed to it instead of
    // showing (same choice of steps, recorded as seen); an empty function restores the
    // overlay.
    using AfficheurConseils =
        std::function<void(QWidget* contexte, const QString& id, const QList<EtapeVisite>&)>;
    static void definirAfficheurConseils(AfficheurConseils afficheur);

private:
    // Shows steps in an overlay; whether a step was shown.
    static QCoro::Task<bool> _lancer(QPointer<QWidget> contexte, QList<EtapeVisite> etapes,
                                     int minimum, ActionMenu fermerMenu, ActionMenu ouvrirMenu);
    static bool _aMontrer();
    static void _marquerVue();
    static bool _auPremierPlan(const QWidget* contexte);
};
