#pragma once

#include "donnees/ordonnances/ordonnance.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

class BarreTitre;
class ListeDefilante;
class QVBoxLayout;
class TirerPourActualiser;

// The doctor's templates kept by the prescription service, with deletion after
// confirmation. A tap on a template closes the page with it (as a Choix), the back button
// with nothing. Pulling the list down (or F5) loads it again.
class ModelesPage final : public QWidget {
    Q_OBJECT
public:
    using Choix = std::shared_ptr<const ModeleOrdonnance>;

    explicit ModelesPage(QWidget* parent = nullptr);

    const std::optional<std::vector<ModeleOrdonnance>>& modeles() const { return _modeles; }

    QCoro::Task<void> _charger();
    QCoro::Task<void> _supprimer(ModeleOrdonnance modele);

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void afficher();
    void choisir(const ModeleOrdonnance& modele);

    std::optional<std::vector<ModeleOrdonnance>> _modeles;
    std::exception_ptr _erreur;

    BarreTitre* _barre;
    ListeDefilante* _defilement;
    TirerPourActualiser* _tirer;
};
