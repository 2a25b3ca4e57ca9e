#pragma once

#include "socle/observable.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class CleVisite;
class S;

// One step of the tour or of a one-time tip. It points at the view that holds `cle`, or at
// the rectangle `rectangle` gives (window coordinates), which is used instead of the key
// when present; a step with neither is shown centred.
struct EtapeVisite {
    CleVisite* cle = nullptr;
    std::function<std::optional<QRect>()> rectangle;
    // Whether the target lies in the drawer.
    bool dansMenu = false;
    // A Material Icons glyph name.
    QString glyphe;
    QString titre;
    QString texte;

    bool aUneCible() const { return cle != nullptr || static_cast<bool>(rectangle); }
    // Whether the target can be pointed at now: a shown key, or a non-empty rectangle
    // inside the window of `contexte`. A step without a target always can.
    bool localisable(const QWidget* contexte) const;
};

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

    // The steps of a one-time tip, built for the language they are shown in.
    using ConstructeurEtapes = std::function<QList<EtapeVisite>(const S&)>;
    // Shows a set of located steps over the window of `contexte`.
    using AfficheurConseils =
        std::function<void(QWidget* contexte, const QString& id, const QList<EtapeVisite>&)>;

    // Shows the one-time tips `id` once per installation; lets no error escape. Nothing
    // happens while a request for the same id waits, nor once the preference
    // "com.brenlot.conseilsVus.<id>" holds an integer above 0. Otherwise it waits for the
    // start-up check (at most 20 seconds) and for any overlay to go (checking every 400
    // milliseconds), then 700 milliseconds; if the view of `contexte` is still shown and
    // on top of its navigators, it builds the steps in the current language and shows those
    // it can locate, provided there are at least `minimum` of them and one has a target;
    // only then is the id remembered as seen.
    static QCoro::Task<void> conseils(QPointer<QWidget> contexte, QString id,
                                      ConstructeurEtapes etapes, int minimum = 1);
    // Whether a request for the tips `id` is waiting.
    static bool conseilsEnAttente(const QString& id);
    // How tips are shown. Until the overlay registers itself here, nothing is shown and so
    // nothing is remembered.
    static void definirAfficheurConseils(AfficheurConseils afficheur);

    // True while a tour or tip overlay shows.
    static const Observable<bool>& enCours();
    // True while a tour shows or the start-up check has not finished.
    static bool bloqueMessages();

    // Number of replays asked for in this run.
    static int revisions();
};
