#pragma once

#include "ecrans/visite/etape_visite.h"
#include "ecrans/visite/geometrie_visite.h"
#include "noyau/vol_unique.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QGraphicsOpacityEffect;

namespace visite {

class Bulle;
class Fleche;
class Voile;

// The tour overlay: shows a list of steps one after the other over the whole window. It
// dims the window but for a hole around the current target, points an arrow at it from a
// bubble with the step's texts, and moves forwards and backwards, skipping the steps whose
// target cannot be brought on screen. It opens the narrow home's drawer (through
// ouvrirMenu) for the steps inside it and closes it again for the others, waiting 350 ms
// each time. It takes every pointer event and the keyboard focus while it shows.
//
// Placed on the overlay layer (CoucheSuperposee) filling it; it starts moving to its first
// step once shown. It ends through _fermer(): close button, Escape, next on the last step,
// a move past the last step, or a move backwards that finds nothing before any step was
// shown. resultat() then answers whether a step was shown; nothing when the overlay went
// away without closing. The overlay fades in and out (220 and 180 ms) unless
// RouteModale's animations are off; it deletes itself once faded out.
class Visite final : public QWidget {
    Q_OBJECT
public:
    using ActionMenu = std::function<void()>;

    // etapes holds at least one step.
    Visite(QList<EtapeVisite> etapes, ActionMenu ouvrirMenu, ActionMenu fermerMenu,
           QWidget* parent = nullptr);
    ~Visite() override;

    // Completes when the overlay has closed (or gone): whether a step was shown.
    QCoro::Task<std::optional<bool>> resultat() const;

    const QList<EtapeVisite>& etapes() const { return _etapes; }
    int etapeCourante() const { return _etapeCourante; }
    bool enMouvement() const { return _enMouvement; }
    bool menuOuvert() const { return _menuOuvert; }
    bool uneEtapeMontree() const { return _uneEtapeMontree; }
    bool fermee() const { return _fermee; }

    Voile* voile() const { return _voile; }
    Fleche* fleche() const { return _fleche; }
    Bulle* bulle() const { return _bulle; }

    // Next step (ignored while moving; closes on the last one).
    void _suivante();
    // Previous step (ignored while moving and on the first one).
    void _precedente();
    // Closes with whether a step was shown; a move under way stops at its next wait.
    void _fermer();

    // How long the drawer is given to open or close (350 ms).
    static void definirAttenteMenu(std::chrono::milliseconds attente);

protected:
    void showEvent(QShowEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    bool focusNextPrevChild(bool suivant) override;

private:
    struct Fin {
        SignalVolUnique signal;
        bool finie = false;
        std::optional<bool> resultat;
    };

    static QCoro::Task<std::optional<bool>> attendreFin(std::shared_ptr<Fin> fin);
    void terminer(std::optional<bool> resultat);

    // From step depart in direction (+1 or -1) to the first one that can be shown.
    QCoro::Task<void> _aller(int depart, int direction);
    // Brings the step's target on screen if need be; whether it is on screen.
    QCoro::Task<bool> _montrer(EtapeVisite etape);
    // Scrolls every scroll area around vue so that it stands at 0.2 of its height.
    QCoro::Task<void> defilerVers(QPointer<QWidget> vue);
    void montrerEtape(int index);

    bool monte() const { return !_fermee; }
    void prendreFocus();
    // The step's rectangle in this widget's coordinates.
    std::optional<QRectF> rectangle(const EtapeVisite& etape) const;
    // Lays the layers out again from the state, at the next turn of the event loop.
    void prevoirReconstruction();
    void reconstruire();
    void fondre(qreal de, qreal a, int dureeMs, bool puisSupprimer);

    QList<EtapeVisite> _etapes;
    ActionMenu _ouvrirMenu;
    ActionMenu _fermerMenu;
    int _etapeCourante = 0;
    bool _enMouvement = true;
    bool _menuOuvert = false;
    bool _uneEtapeMontree = false;
    bool _fermee = false;
    bool _demarree = false;
    bool _reconstructionPrevue = false;
    std::shared_ptr<Fin> _fin;
    QPointer<QWidget> _focusAvant;

    Voile* _voile;
    Fleche* _fleche;
    Bulle* _bulle;
};

} // namespace visite
