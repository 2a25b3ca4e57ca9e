#pragma once

#include "donnees/medicaments/categories.h"
#include "donnees/medicaments/medicament.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class MedicamentsDBHelper;

// Reads the whole medicine base as records and sorts the catalogue into main therapeutic
// categories and their sub-classes, for the category views. The reference-data controller
// holds the one bloc and memoises its two results.
//
// Called on the UI thread; the sorting and grouping themselves run on a pool thread
// (categories:: functions take and give plain values).
class MedicamentsBloc final {
public:
    MedicamentsBloc();
    explicit MedicamentsBloc(MedicamentsDBHelper& base);

    // Every record of the base, sorted by lower-cased name in code-unit order.
    QCoro::Task<QList<Medicament>> getMedicamentsFromDB();

    // Main category -> sub-class -> records; reads the base first when given no list.
    QCoro::Task<categories::MedicamentsParCategorie> getMedicamentsGroupedByMainCategory();
    QCoro::Task<categories::MedicamentsParCategorie>
    getMedicamentsGroupedByMainCategory(QList<Medicament> medicaments);

    // Main category -> its CategoryInfo, in the order of the grouping; reads the base
    // first when given no list.
    QCoro::Task<categories::ResumeCategories> getCategorySummary();
    QCoro::Task<categories::ResumeCategories> getCategorySummary(QList<Medicament> medicaments);

    // The main category of one record (see categories::categoriePrincipale).
    static QString _findMainCategory(const QString& classe, const QString& dci, const QString& nom);

private:
    MedicamentsDBHelper& _base;
};
