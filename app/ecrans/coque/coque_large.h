#pragma once

#include "ecrans/coque/rubrique_coque.h"
#include "socle_ui/suspension.h"

#include <QPointer>
#include <QWidget>
#include <array>

class DansCoque;
class Navigateur;
class QFrame;
class QStackedWidget;

namespace coque_large {
class Menu;
}

// The frame of the application in a large window: the side menu on the left, a 1 pixel
// line, and the current section filling the rest. Each section has its own navigator,
// made on its first display and kept while the shell lives, so a section keeps its pages
// while the user visits the others. The shell opens on the medicine section. A section that
// is not current is frozen: its timers and animations pause until it is chosen again.
//
// Only the sections area stands inside a DansCoque: the menu does not, nor any page
// pushed on the root navigator (which covers the whole window, menu included).
class CoqueLarge final : public QWidget {
    Q_OBJECT
public:
    // The number of sections (coque_large::Rubrique), one slot each.
    static constexpr int nombreRubriques = 9;

    static constexpr int largeurMenu = 280;
    static constexpr int largeurMenuReduit = 72;

    explicit CoqueLarge(QWidget* parent = nullptr);
    ~CoqueLarge() override;

    coque_large::Rubrique rubrique() const { return _rubrique; }
    // The section's navigator; nullptr until the section was first shown.
    Navigateur* navigateur(coque_large::Rubrique rubrique) const;
    // The section's slot in the sections area: empty until the section was first shown.
    QWidget* emplacement(coque_large::Rubrique rubrique) const;
    coque_large::Menu* menu() const { return _menu; }

private:
    // The slot of a section; makes its navigator when the section is current and has none.
    QWidget* _page(coque_large::Rubrique rubrique);
    // The root page of a section, made with its navigator as parent.
    static QWidget* _contenu(coque_large::Rubrique rubrique, QWidget* parent);
    // Chosen from the menu: the current section goes back to its root page, another one
    // becomes current.
    void _choisir(coque_large::Rubrique rubrique);

    coque_large::Rubrique _rubrique = coque_large::Rubrique::medicaments;
    std::array<QPointer<Navigateur>, nombreRubriques> _navigateurs;
    std::array<QWidget*, nombreRubriques> _emplacements{};
    std::array<Suspension, nombreRubriques> _suspensions;
    coque_large::Menu* _menu;
    QFrame* _ligne;
    QStackedWidget* _pile;
    DansCoque* _dansCoque;
};
