#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <optional>

class ModeleMesOrdonnances;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTimer;
class TirerPourActualiser;
class IndicateurProgression;
class BarreTitre;

namespace cartes_liste {
class ListeCartes;
}

// The signed-in doctor's prescriptions: first those this PC issued offline and the
// service has not accepted yet, then the service's list, page by page. A search field
// above the list filters both by the patient's name, 400 ms after the last keystroke.
// Activating a row (click, Enter) opens its prescription; when that page closes, the list
// starts again from page 1. F5 or a pull past the top starts it again too.
//
// Each restart takes a new generation: answers of an older one (local rows or a page) are
// dropped, and the restart asks its first page at once even while an older request runs.
//
// Object names: "recherche" (the field), "liste" (the view); in the footer "messagePied",
// "actualiserPied", "plusPied", "chargementPied".
class MesOrdonnancesPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int delaiRechercheMs = 400;

    explicit MesOrdonnancesPage(QWidget* parent = nullptr);
    ~MesOrdonnancesPage() override;

    ModeleMesOrdonnances* modele() const { return _modele; }
    QLineEdit* recherche() const { return _recherche; }
    QListView* liste() const;
    TirerPourActualiser* tirer() const { return _tirer; }

    // Empties the service's rows, reads the local rows again, then asks page 1.
    QCoro::Task<void> _recommencer();

protected:
    void showEvent(QShowEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    QCoro::Task<void> _chargerLocales(int generation);
    // The next page of the current generation; nothing while one is loading or after the
    // last one.
    QCoro::Task<void> _plus();
    void _chercher();
    QCoro::Task<void> ouvrir(int ligne);
    void actualiserPied();
    void actualiserMarges();
    void retranslate();

    BarreTitre* _barre;
    QLineEdit* _recherche;
    QLabel* _libelleRecherche;
    QWidget* _champ;
    ModeleMesOrdonnances* _modele;
    cartes_liste::ListeCartes* _liste;
    TirerPourActualiser* _tirer;
    QTimer* _minuterie;

    QWidget* _pied;
    QLabel* _messagePied;
    QPushButton* _actualiserPied;
    QPushButton* _plusPied;
    IndicateurProgression* _chargementPied;

    int _generation = 0;
    int _pagesChargees = 0;
    bool _autresPages = true;
    // The generation whose page request runs, if any.
    std::optional<int> _generationPage;
    // The generation whose local rows are being read, if any.
    std::optional<int> _generationLocales;
    std::exception_ptr _erreurPage;
    bool _dejaMontree = false;
    bool _pageOuverte = false;
};
