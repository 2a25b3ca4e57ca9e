#pragma once

#include "donnees/medicaments/medicament.h"
#include "donnees/medicaments/modele_medicaments.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A substring filter over one field of the catalogue, with its work kept between calls: the
// folded texts of the last list filtered (recomputed only for another list object) and the
// results of the last folded query (a query that folds the same returns the same result
// list object). Folding is elements_bureau::normaliser; the query is not trimmed.
class FiltreRecherche final {
public:
    enum class Champ { nom, dci };

    explicit FiltreRecherche(Champ champ) : _champ(champ) {}

    // The medicines of source whose searched text contains the query, both folded, in the
    // order of source. An empty query keeps every medicine.
    ListeMedicaments filtrer(const QList<Medicament>& source, const QString& requete);

    Champ champ() const { return _champ; }
    // How many times the folded texts were computed, for the checks of the cache.
    int preparations() const { return _preparations; }

private:
    void preparer(const QList<Medicament>& source);

    Champ _champ;
    // Held so that its identity (its data) cannot be taken by another list meanwhile.
    std::optional<QList<Medicament>> _liste;
    // The catalogue's search keys (name, line break, INN, folded) and, for each, where its
    // name ends.
    QStringList _cles;
    QList<qsizetype> _finsNom;
    std::optional<QString> _requete;
    ListeMedicaments _resultats;
    int _preparations = 0;
};

namespace medicament_search {

// The filters of the two medicine searches, made on first use and kept for the whole run,
// so that reopening a search over the same list reuses the folded texts.
FiltreRecherche& filtreNom();
FiltreRecherche& filtreDci();

} // namespace medicament_search
