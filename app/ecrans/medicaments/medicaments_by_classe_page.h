#pragma once

#include "donnees/medicaments/modele_medicaments.h"

#include <QString>
#include <QWidget>

class AucunResultatCatalogue;
class BarreTitreCatalogue;
class ChampFiltreCatalogue;
class ListeAvecDefilement;
class QLabel;
class QStackedLayout;
class SliverListeMedicaments;

// The medicines of one pharmacological sub-class, with a field that narrows them: the count
// of the class, the filter, the count of what the filter keeps, and the medicine list (or,
// when nothing is kept, a nothing-found text). The filter ignores case only; the filter text
// lives as long as the page.
class MedicamentsByClassePage final : public QWidget {
    Q_OBJECT
public:
    // classe: the sub-class as the base writes it; medicaments: its records, in that order.
    MedicamentsByClassePage(QString classe, ListeMedicaments medicaments,
                            QWidget* parent = nullptr);

    // The medicines shown for the current filter: the class's list object itself while the
    // filter is empty, otherwise a new list of those whose lower-case name, INN or pack
    // contains the lower-case filter.
    ListeMedicaments _getFilteredMedicaments() const;

    ChampFiltreCatalogue* champ() const { return _champ; }
    QLabel* compte() const { return _compte; }
    QLabel* ligneResultats() const { return _resultats; }
    SliverListeMedicaments* liste() const { return _liste; }
    AucunResultatCatalogue* aucunResultat() const { return _aucun; }
    BarreTitreCatalogue* barreTitre() const { return _barre; }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void retranslate();
    void actualiser();

    QString _classe;
    ListeMedicaments _medicaments;
    QString _recherche;

    BarreTitreCatalogue* _barre;
    QLabel* _compte;
    ChampFiltreCatalogue* _champ;
    QLabel* _resultats;
    QStackedLayout* _pile;
    SliverListeMedicaments* _liste = nullptr;
    AucunResultatCatalogue* _aucun;
};
