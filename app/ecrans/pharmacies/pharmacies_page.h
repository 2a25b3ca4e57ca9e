#pragma once

#include "ecrans/commun/page_onglets_bas.h"

class PharmaciesBureau;

// The pharmacy section, opened from the home screen and the wide shell. In a compact
// window: four tabs at the bottom (on duty today by town, all pharmacies, by region,
// information) around a home button in the middle of the bar; in any wider window the wide
// pharmacy browser.
class PharmaciesPage final : public PageOngletsBas {
    Q_OBJECT
public:
    explicit PharmaciesPage(QWidget* parent = nullptr);

    // Null in a compact window.
    PharmaciesBureau* bureau() const;

protected:
    QWidget* premierePage(int onglet) override;
    QWidget* creerVueLarge(std::function<void()> accueil) override;
};
