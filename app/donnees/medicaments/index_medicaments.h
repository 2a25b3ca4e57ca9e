#pragma once

#include "donnees/medicaments/categories.h"
#include "donnees/medicaments/medicament.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Medicines with one search key each, in the same order.
struct MedicamentsCles {
    QList<Medicament> medicaments;
    QStringList cles;
};

// What the wide medicine browser derives from one catalogue list: the search key of each
// record, the order by INN, the records of whole categories (made on demand) and the
// first record with a known authorisation status. Everything is computed again only when
// the browser is given another list object.
class IndexMedicaments final {
public:
    // The search key of a record: trade name, a line break and INN, folded.
    static QString cle(const Medicament& medicament);
    static MedicamentsCles avecCles(QList<Medicament> medicaments);

    // The indexes of the keys that hold the trimmed, folded query, in order; none when the
    // query is blank (every record).
    static std::optional<QList<int>> filtrer(const QStringList& cles, const QString& requete);

    // Prepares for liste; nothing when it is the list already prepared (same list object).
    void preparer(const QList<Medicament>& liste);

    const MedicamentsCles& source() const { return _source; }
    // The records by INN then name; records without INN last, by name.
    const MedicamentsCles& parDci() const { return _parDci; }
    // Index in source() of the first of its first 15 records with a known status.
    std::optional<int> repereAmm() const { return _repereAmm; }
    // The records of every sub-class of the category, sorted by lower-case name; empty for a
    // category missing from the summary. Cached until the next list.
    const MedicamentsCles& deLaCategorie(const categories::ResumeCategories& resume,
                                         const QString& categorie);

private:
    bool _prepare = false;
    MedicamentsCles _source;
    MedicamentsCles _parDci;
    QHash<QString, MedicamentsCles> _parCategorie;
    std::optional<int> _repereAmm;
};
