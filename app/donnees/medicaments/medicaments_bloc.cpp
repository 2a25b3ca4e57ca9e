/*
 * Chains the database read with the sorting, grouping and summarising of the catalogue. Each stage
 * moves its list into a pool task and awaits the future, so the calling thread is not blocked
 * meanwhile. The overloads without a list read the base, then hand over to those that take one.
 */
#include "donnees/medicaments/medicaments_bloc.h"

#include "donnees/medicaments/medicaments_db_helper.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

MedicamentsBloc::MedicamentsBloc() : MedicamentsBloc(MedicamentsDBHelper::instance()) {}

// Keeps a reference only: the helper must outlive the bloc.
MedicamentsBloc::MedicamentsBloc(MedicamentsDBHelper& base) : _base(base) {}

QCoro::Task<QList<Medicament>> MedicamentsBloc::getMedicamentsFromDB() {
    // Throws when the database cannot be opened; the exception reaches the caller instead of an
    // empty list.
    QList<Medicament> medicaments = co_await _base.queryAllMeds();
    // The lambda is mutable so that its list can be moved into the sort; a const capture would be
    // copied.
    QFuture<QList<Medicament>> triee =
        QtConcurrent::run([liste = std::move(medicaments)]() mutable {
            return categories::trierParNom(std::move(liste));
        });
    co_return co_await triee;
}

QCoro::Task<categories::MedicamentsParCategorie>
MedicamentsBloc::getMedicamentsGroupedByMainCategory() {
    // The next call uses this object after the wait, so the bloc must live until the task ends.
    QList<Medicament> medicaments = co_await getMedicamentsFromDB();
    co_return co_await getMedicamentsGroupedByMainCategory(std::move(medicaments));
}

QCoro::Task<categories::MedicamentsParCategorie>
MedicamentsBloc::getMedicamentsGroupedByMainCategory(QList<Medicament> medicaments) {
    QFuture<categories::MedicamentsParCategorie> groupes =
        QtConcurrent::run([liste = std::move(medicaments)] { return categories::grouper(liste); });
    co_return co_await groupes;
}

QCoro::Task<categories::ResumeCategories> MedicamentsBloc::getCategorySummary() {
    QList<Medicament> medicaments = co_await getMedicamentsFromDB();
    co_return co_await getCategorySummary(std::move(medicaments));
}

QCoro::Task<categories::ResumeCategories>
MedicamentsBloc::getCategorySummary(QList<Medicament> medicaments) {
    QFuture<categories::ResumeCategories> resume =
        QtConcurrent::run([liste = std::move(medicaments)] {
            // The full grouping stays on the pool thread; only the summary is handed back.
            return categories::resumer(categories::grouper(liste));
        });
    co_return co_await resume;
}

QString MedicamentsBloc::_findMainCategory(const QString& classe, const QString& dci,
                                           const QString& nom) {
    return categories::categoriePrincipale(classe, dci, nom);
}
