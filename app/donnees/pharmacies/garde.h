#pragma once

#include <QString>
#include <nlohmann/json.hpp>

// One day of the on-duty rota, as the rota document gives it and garde_table stores it.
// Immutable; every text may be empty.
class Garde final {
public:
    struct Champs {
        // The rota day as DD.MM.YYYY.
        QString theDate;
        // The rota group of that day; stored, not shown.
        QString groupe;
        // Names of the pharmacies on duty that day, joined by "#".
        QString pharmacies;
    };

    Garde() = default;
    explicit Garde(Champs champs);

    // One object of the rota document ("Date", "Groupe", "Pharmacies"). A missing key or
    // null gives the empty text; throws std::invalid_argument when the value is not an
    // object or a present value is not a text.
    static Garde fromJson(const nlohmann::ordered_json& objet);

    // The row of garde_table: "dates", "groupes", "pharmacies".
    nlohmann::ordered_json toMap() const;

    const QString& theDate() const { return _c.theDate; }
    const QString& groupe() const { return _c.groupe; }
    const QString& pharmacies() const { return _c.pharmacies; }

private:
    Champs _c;
};
