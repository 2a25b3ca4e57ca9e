#pragma once

#include "donnees/medicaments/medicament.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QWidget>

class IndicateurProgression;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace choisir_medicament {

// The folded search keys of one catalogue list (name, line break, INN), made once per list
// and kept while the same list comes back, so a keystroke only scans.
const QStringList& cles(const QList<Medicament>& catalogue);

// At most `limite` medicines of the catalogue, in its order, whose folded name or INN holds
// the trimmed, folded text; none when that query is shorter than 2 characters.
QList<Medicament> chercher(const QList<Medicament>& catalogue, const QString& texte,
                           int limite = 50);

} // namespace choisir_medicament

// The medicine picker of the prescription editor: a search field over the catalogue by
// name or INN; a tap on a result closes the page with that medicine, the back button with
// nothing. From the field, Down reaches the results; Up and Down move among them (Up from
// the first one goes back to the field) and Enter chooses the one that has the focus.
class ChoisirMedicamentPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int resultatsMax = 50;

    explicit ChoisirMedicamentPage(QWidget* parent = nullptr);

    bool charge() const { return _charge; }
    const QList<Medicament>& resultats() const { return _resultats; }
    QLineEdit* champ() const { return _champ; }

    // Runs the search on text and shows the results.
    void _chercher(const QString& texte);

protected:
    void changeEvent(QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    QCoro::Task<void> charger();
    void afficher();
    void retranslate();
    void choisir(const Medicament& medicament);
    // The result rows shown, top to bottom.
    QList<QAbstractButton*> lignes() const;
    void allerA(QWidget* cible);

    QList<Medicament> _catalogue;
    QList<Medicament> _resultats;
    bool _charge = false;
    bool _focusDonne = false;

    QToolButton* _retour;
    QLineEdit* _champ;
    QStackedWidget* _pile;
    QLabel* _message;
    QScrollArea* _defilement;
    QWidget* _liste = nullptr;
};
