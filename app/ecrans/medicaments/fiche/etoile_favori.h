#pragma once

#include "donnees/medicaments/medicament.h"

#include <QColor>
#include <QToolButton>

namespace details_medicament {

// The favourite star of the medicine details: filled in orange while the latest list of
// the favourites store holds the medicine, else outlined (also before the first list). A
// press removes or adds the medicine and does not wait: the star follows the store's next
// list.
class EtoileFavori final : public QToolButton {
    Q_OBJECT
public:
    struct Style {
        int taille = 24;
        QColor couleurVide;
        // Whether the tooltip "Favoris" is shown.
        bool avecInfobulle = false;
    };

    EtoileFavori(Medicament medicament, Style style, QWidget* parent = nullptr);

    bool favori() const { return _favori; }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void actualiser(bool favori);
    void basculer();
    void retranslate();

    Medicament _medicament;
    Style _style;
    bool _favori = false;
};

} // namespace details_medicament
