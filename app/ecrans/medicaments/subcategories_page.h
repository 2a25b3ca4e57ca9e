#pragma once

#include "donnees/medicaments/category_info.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class AucunResultatCatalogue;
class BarreTitreCatalogue;
class ChampFiltreCatalogue;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

// The sub-classes of one main therapeutic category, tinted with the category's colour: the
// counts of the category, a field that narrows the sub-classes, and one card per sub-class
// shown (its number of medicines in a coloured square, its name as shown); a card opens the
// medicines of its sub-class on the same navigator. The filter ignores case only; the page
// keeps the sub-classes it was given, whatever the base does later.
class SubcategoriesPage final : public QWidget {
    Q_OBJECT
public:
    SubcategoriesPage(QString categorie, SousClasses sousClasses, int totalMedicaments,
                      QWidget* parent = nullptr);

    // The sub-classes shown, sorted by their names as shown in the current language (lower
    // case, no diacritics, code-unit order); with a filter, those whose text or name as
    // shown, or one of whose medicines' name or INN, contains it (lower case both sides).
    QStringList _getFilteredSubClasses() const;

    ChampFiltreCatalogue* champ() const { return _champ; }
    BarreTitreCatalogue* barreTitre() const { return _barre; }
    QLabel* compteMedicaments() const { return _compteMedicaments; }
    QLabel* compteSousClasses() const { return _compteSousClasses; }
    QLabel* ligneResultats() const { return _resultats; }
    AucunResultatCatalogue* aucunResultat() const { return _aucun; }
    // The cards shown, in order (buttons whose property "sousClasse" is the sub-class text).
    QList<QWidget*> cartes() const { return _cartes; }
    // Opens the medicines of the sub-class.
    void ouvrir(const QString& sousClasse);

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void retranslate();
    void actualiser();

    QString _categorie;
    SousClasses _sousClasses;
    int _totalMedicaments;
    QString _recherche;

    BarreTitreCatalogue* _barre;
    QLabel* _compteMedicaments;
    QLabel* _compteSousClasses;
    ChampFiltreCatalogue* _champ;
    QLabel* _resultats;
    QStackedLayout* _pile;
    QScrollArea* _defilement = nullptr;
    AucunResultatCatalogue* _aucun;
    QList<QWidget*> _cartes;
};
