/*
 * Keeps the favourites in memory as published lists, each built by reading the stored rows and
 * looking every one up in the medicine base. Additions and removals write to the store first and
 * then reload everything, so the list on show comes from the database and not from a local edit.
 * Loads can overlap: each takes a number from _generation when it starts, and publier uses it to
 * refuse a result older than the one already published. Coroutines that go on using the object
 * after a wait hold a QPointer to it and stop once it is gone.
 */
#include "donnees/medicaments/favoris/favoris_bloc.h"

#include "donnees/commun/texte_json.h"
#include "donnees/medicaments/favoris/favoris_db_helper.h"
#include "donnees/medicaments/medicaments_db_helper.h"
#include "noyau/sans_attendre.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <exception>

namespace {

Q_LOGGING_CATEGORY(lcFavoris, "sorvane.favoris")

enum class Operation { chargement, rechargement, ajout, suppression };

// Coroutine bodies name the failed operation by value: g++ 12 mishandles string literals
// there.
void journaliser(Operation operation, std::exception_ptr erreur) {
    const char* nom = "Chargement des favoris";
    switch (operation) {
    case Operation::chargement:
        break;
    case Operation::rechargement:
        nom = "Rechargement des favoris";
        break;
    case Operation::ajout:
        nom = "Ajout d'un favori";
        break;
    case Operation::suppression:
        nom = "Suppression d'un favori";
        break;
    }
    // Rethrowing is the way to reach the message inside an exception_ptr. The pointer must not be
    // null, so callers take it from std::current_exception() within their handler.
    try {
        std::rethrow_exception(erreur);
    } catch (const std::exception& e) {
        qCWarning(lcFavoris) << nom << "a échoué :" << e.what();
    } catch (...) {
        qCWarning(lcFavoris) << nom << "a échoué";
    }
}

QString nomDe(const nlohmann::ordered_json& ligne) {
    return texte_json::texte(texte_json::membre(ligne, "nom"));
}

QString formeDe(const nlohmann::ordered_json& ligne) {
    return texte_json::texte(texte_json::membre(ligne, "forme"));
}

QString conditionnementDe(const nlohmann::ordered_json& ligne) {
    return texte_json::texte(texte_json::membre(ligne, "conditionnement"));
}

} // namespace

// _medicaments starts as nullptr, meaning not read yet, while _liste starts as a real empty list,
// ready to be published if the table holds no row.
FavorisBloc::FavorisBloc(QObject* parent)
    : QObject(parent), _db(FavorisDBHelper::instance()), _medicaments(nullptr, this),
      _lectureEchouee(false, this), _liste(std::make_shared<const QList<Medicament>>()) {
    // The first load never runs inside the constructor.
    QTimer::singleShot(
        0, this, [this] { socle::sansAttendre(chargerPremiereFois(), "Chargement des favoris"); });
}

QCoro::Task<void> FavorisBloc::chargerPremiereFois() {
    QPointer<FavorisBloc> garde(this);
    // Taken before the first wait, so that numbers follow the order in which loads start, not the
    // order in which they end.
    const std::uint64_t generation = ++_generation;
    try {
        const int nombre = co_await _db.queryRowCount();
        if (garde.isNull())
            co_return;
        if (nombre < 1) {
            publier(_liste, generation);
            co_return;
        }
        ListeFavoris liste = co_await _getMedicamentsFromDB();
        if (garde.isNull())
            co_return;
        publier(std::move(liste), generation);
    } catch (...) {
        journaliser(Operation::chargement, std::current_exception());
        // Nothing published: the screens would wait for ever.
        if (!garde.isNull() && _medicaments.valeur() == nullptr)
            _lectureEchouee.definir(true);
    }
}

void FavorisBloc::reessayer() {
    if (!_lectureEchouee.valeur())
        return;
    // Lowered before the load starts: a second call made meanwhile returns at the test above
    // instead of starting another load.
    _lectureEchouee.definir(false);
    socle::sansAttendre(chargerPremiereFois(), "Chargement des favoris");
}

// After its first wait this touches no member, so it needs no guard of its own; its callers check
// theirs before they publish.
QCoro::Task<ListeFavoris> FavorisBloc::_getMedicamentsFromDB() {
    const std::vector<nlohmann::ordered_json> lignes = co_await _db.selectAllFavoris();
    auto medicaments = std::make_shared<QList<Medicament>>();
    medicaments->reserve(static_cast<qsizetype>(lignes.size()));
    MedicamentsDBHelper& base = MedicamentsDBHelper::instance();
    for (const nlohmann::ordered_json& ligne : lignes) {
        const QString nom = nomDe(ligne);
        const QString forme = formeDe(ligne);
        const QString conditionnement = conditionnementDe(ligne);
        std::optional<nlohmann::ordered_json> trouve =
            co_await base.findMed(nom, forme, conditionnement);
        // A match gives the base's current record. Otherwise the stored row itself is used,
        // flagged, so a favourite is not lost when the base drops it.
        if (trouve)
            medicaments->append(Medicament::fromDbRow(*trouve));
        else
            medicaments->append(Medicament::fromDbRow(ligne, true));
    }
    co_return ListeFavoris(std::move(medicaments));
}

QCoro::Task<void> FavorisBloc::recharger() {
    QPointer<FavorisBloc> garde(this);
    const std::uint64_t generation = ++_generation;
    try {
        ListeFavoris liste = co_await _getMedicamentsFromDB();
        if (garde.isNull())
            co_return;
        publier(std::move(liste), generation);
    } catch (...) {
        journaliser(Operation::rechargement, std::current_exception());
    }
}

QCoro::Task<void> FavorisBloc::addNewFav(Medicament medicament) {
    QPointer<FavorisBloc> garde(this);
    try {
        nlohmann::ordered_json ligne = medicament.toFavMap();
        co_await _db.insertFav(std::move(ligne));
    } catch (...) {
        journaliser(Operation::ajout, std::current_exception());
    }
    // The reload stands after the handler because C++ forbids co_await inside a catch block; it
    // thus runs whether or not the write succeeded.
    if (garde.isNull())
        co_return;
    co_await recharger();
}

QCoro::Task<void> FavorisBloc::deleteFromFav(Medicament medicament) {
    QPointer<FavorisBloc> garde(this);
    try {
        nlohmann::ordered_json ligne = medicament.toFavMap();
        co_await _db.deleteFav(std::move(ligne));
    } catch (...) {
        journaliser(Operation::suppression, std::current_exception());
    }
    if (garde.isNull())
        co_return;
    co_await recharger();
}

// If load 1 and reload 2 overlap and 2 ends first, _generationPubliee becomes 2 and 1 is dropped,
// since 1 < 2. A failed reload leaves that number alone, so an older load still running can
// publish.
void FavorisBloc::publier(ListeFavoris liste, std::uint64_t generation) {
    // A reload that started earlier but ends later is older news: dropped.
    if (generation < _generationPubliee)
        return;
    _generationPubliee = generation;
    _liste = std::move(liste);
    _medicaments.definir(_liste);
    _lectureEchouee.definir(false);
}
