#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>
#include <exception>
#include <optional>

class BarreTitre;
class IndicateurProgression;
class ModeleMesDelivrances;
class QListView;
class QPushButton;
class TirerPourActualiser;

namespace cartes_liste {
class ListeCartes;
}

// The signed-in pharmacy's dispensing history, page by page. A failed load shows its
// error on a card above the rows, which stay; "Afficher plus" asks the next page (the same
// one again after a failure). F5 or a pull past the top starts again from page 1. While a
// load runs, a further one (more rows or a refresh) does nothing.
//
// Object names: "liste" (the view); in the footer "plusPied", "chargementPied".
class MesDelivrancesPage final : public QWidget {
    Q_OBJECT
public:
    explicit MesDelivrancesPage(QWidget* parent = nullptr);

    ModeleMesDelivrances* modele() const { return _modele; }
    QListView* liste() const;
    TirerPourActualiser* tirer() const { return _tirer; }

    // The next page, or with depuisDebut the first one again (the rows go first). Without
    // depuisDebut, nothing while a load runs.
    QCoro::Task<void> _charger(bool depuisDebut = false);

protected:
    void showEvent(QShowEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void actualiserEtat();
    void actualiserMarges();
    void retranslate();

    BarreTitre* _barre;
    ModeleMesDelivrances* _modele;
    cartes_liste::ListeCartes* _liste;
    TirerPourActualiser* _tirer;
    QWidget* _pied;
    QPushButton* _plusPied;
    IndicateurProgression* _chargementPied;

    int _generation = 0;
    // The generation whose page request runs, if any.
    std::optional<int> _generationChargement;
    int _pagesChargees = 0;
    bool _autresPages = true;
    std::exception_ptr _erreur;
    bool _dejaMontree = false;
};
