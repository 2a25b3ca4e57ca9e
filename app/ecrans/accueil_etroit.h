#pragma once

#include <QPixmap>
#include <QSizeF>
#include <QWidget>
#include <array>
#include <functional>

class BoutonActualites;
class LienSolutionsAccueil;
class QLabel;
class QPushButton;
class QScrollArea;

namespace accueil {

// The home of a window too small for the wide shell: four section tiles, the services
// banner and the news button, laid out in two panels (the splash picture on a gradient
// panel at the left, the tiles at the right) or in one column (the logo above a white
// panel holding the tiles). The picture asks for the home's drawer. The home discards it
// whole, with its state, when the layout changes.
class AccueilEtroit final : public QWidget {
public:
    static constexpr int nombreTuiles = 4;

    // The tile grid: one tile is largeurTuile x hauteurTuile, the tiles are espacement
    // apart in both directions with marge around the grid.
    struct Grille {
        int colonnes = 1;
        int rangees = nombreTuiles;
        double largeurTuile = 0;
        double hauteurTuile = 0;
        double espacement = 0;
        double marge = 0;

        double ratio() const { return hauteurTuile > 0 ? largeurTuile / hauteurTuile : 0; }
        double hauteurTotale() const {
            return 2 * marge + rangees * hauteurTuile + (rangees - 1) * espacement;
        }
    };

    // ouvrirMenu runs when the picture is tapped.
    AccueilEtroit(bool deuxPanneaux, std::function<void()> ouvrirMenu, QWidget* parent);

    bool deuxPanneaux() const { return _deuxPanneaux; }
    // Lays the parts out for the present size of the widget and of its window.
    void placer();

    // Two-panel grid for the right panel's width and height.
    static Grille grilleDeuxPanneaux(QSizeF disponible);
    // One-column grid for the grid's available width and height; coteCourt is the
    // window's shorter side.
    static Grille grilleColonne(QSizeF disponible, double coteCourt);
    // Starting size of the two-panel tile labels for a window of this size.
    static double tailleTexteDeuxPanneaux(QSizeF fenetre);

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void placerDeuxPanneaux();
    void placerColonne();
    void ouvrirTuile(int index);
    void retranslate();

    bool _deuxPanneaux;
    std::function<void()> _ouvrirMenu;
    QWidget* _panneauGauche = nullptr; // two panels only
    QWidget* _panneauBlanc = nullptr;  // one column only
    QPushButton* _image = nullptr;     // splash (two panels) or logo (one column): opens the drawer
    QPixmap _pixmapImage;
    QScrollArea* _defilement = nullptr;
    QWidget* _contenu = nullptr;
    QWidget* _grille = nullptr;
    std::array<QPushButton*, nombreTuiles> _tuiles{};
    std::array<QLabel*, nombreTuiles> _libelles{};
    LienSolutionsAccueil* _lien = nullptr;
    BoutonActualites* _actualites = nullptr;
};

} // namespace accueil
