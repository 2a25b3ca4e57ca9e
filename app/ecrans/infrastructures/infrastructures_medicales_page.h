#pragma once

#include "ecrans/commun/page_onglets_bas.h"

class EtablissementsBureau;
class InfrastructuresBloc;

// The medical facilities section, opened from the home screen and the wide shell. It owns
// the facility store for as long as it lives: each opening downloads the facilities again.
// In a compact window: four tabs at the bottom (hospitals, health centres, dispensaries,
// information) around a home button in the middle of the bar; in any wider window the
// wide facility browser over the same store.
class InfrastructuresMedicalesPage final : public PageOngletsBas {
    Q_OBJECT
public:
    explicit InfrastructuresMedicalesPage(QWidget* parent = nullptr);

    InfrastructuresBloc& store() const { return *_store; }
    // Null in a compact window.
    EtablissementsBureau* bureau() const;

protected:
    QWidget* premierePage(int onglet) override;
    QWidget* creerVueLarge(std::function<void()> accueil) override;

private:
    InfrastructuresBloc* _store;
};
