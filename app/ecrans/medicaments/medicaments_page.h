#pragma once

#include "ecrans/commun/page_onglets_bas.h"

class MedicamentsBureau;

// The medicine section, opened from the home screen and the wide shell. In a compact
// window: three tabs at the bottom (by name, by INN, favourites) and a blank place under
// the home button at the end of the bar; in any wider window the wide medicine browser.
class MedicamentsPage final : public PageOngletsBas {
    Q_OBJECT
public:
    explicit MedicamentsPage(QWidget* parent = nullptr);

    // Null in a compact window.
    MedicamentsBureau* bureau() const;

protected:
    QWidget* premierePage(int onglet) override;
    QWidget* creerVueLarge(std::function<void()> accueil) override;
};
