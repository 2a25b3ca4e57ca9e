#pragma once

#include "donnees/medicaments/filtre_recherche.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class EchecLecture;
class QLabel;
class QLineEdit;
class QStackedLayout;
class QToolButton;
class SliverListeMedicaments;

// A full-screen search over the whole catalogue, pushed on the navigator of its tab: a
// back arrow, the query field and a clear button; under them the medicines whose searched
// text (trade name, or INN) contains the query, both folded, in the catalogue's name order,
// the query highlighted in the rows. The catalogue is the one of the moment the search
// opens; the query starts empty.
class RechercheMedicaments : public QWidget {
    Q_OBJECT
public:
    QLineEdit* champ() const { return _champ; }
    QToolButton* boutonEffacer() const { return _effacer; }
    QToolButton* boutonRetour() const { return _retour; }
    // The text shown while the catalogue has not arrived.
    QLabel* texteAttente() const { return _attente; }
    // The result list (also before the catalogue arrives, then empty and hidden).
    SliverListeMedicaments* liste() const { return _liste; }
    bool parDci() const { return _parDci; }
    bool catalogueRecu() const { return _catalogue.has_value(); }
    // What the search shows when the catalogue could not be read, with a button to try
    // again; whether it shows now.
    EchecLecture* vueEchec() const { return _echec; }
    bool echec() const;

protected:
    RechercheMedicaments(bool parDci, QWidget* parent);
    void changeEvent(QEvent* evenement) override;

private:
    static QCoro::Task<void> attendreCatalogue(QPointer<RechercheMedicaments> moi);
    void retranslate();
    void actualiser();

    bool _parDci;
    FiltreRecherche& _filtre;
    std::optional<QList<Medicament>> _catalogue;
    QToolButton* _retour;
    QLineEdit* _champ;
    QToolButton* _effacer;
    QStackedLayout* _pile;
    QLabel* _attente;
    EchecLecture* _echec;
    SliverListeMedicaments* _liste = nullptr;
};

// The search by trade name, opened from the name tab.
class MedicamentSearch final : public RechercheMedicaments {
    Q_OBJECT
public:
    explicit MedicamentSearch(QWidget* parent = nullptr) : RechercheMedicaments(false, parent) {}
};

// The search by INN, opened from the INN tab; the INN is the emphasised line of the rows.
class DCISearch final : public RechercheMedicaments {
    Q_OBJECT
public:
    explicit DCISearch(QWidget* parent = nullptr) : RechercheMedicaments(true, parent) {}
};
