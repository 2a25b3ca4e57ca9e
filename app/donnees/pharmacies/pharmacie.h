#pragma once

#include "donnees/lieux/lieu.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>

// One pharmacy of the directory: built from the directory document, stored as one row of
// pharma_table. Immutable; every text may be empty, none is ever absent.
class Pharmacie final : public Lieu {
public:
    // Every field by name, for the one constructor:
    //   Pharmacie({.nom = u"Pharmacie du Lac"_s, .region = u"Littoral"_s, ...})
    struct Champs {
        QString nom;
        QString region;
        QString ville;
        QString emplacement;
        QString contact;
        QString coordonnees;
    };

    // An empty record; lets lists and optionals hold records.
    Pharmacie() = default;
    explicit Pharmacie(Champs champs);

    // One object of the directory document ("Nom", "Region", "Ville", "Emplacement",
    // "Contact", "Coordonnees"). A missing key or null gives the empty text. Throws
    // std::invalid_argument when the value is not an object or a present value is not a
    // text: the whole document then fails.
    static Pharmacie fromJson(const nlohmann::ordered_json& objet);

    // A row of pharma_table read back: the six columns by name, each must be a text
    // (throws std::invalid_argument otherwise). Other columns (_id) are ignored.
    static Pharmacie fromDbRow(const nlohmann::ordered_json& ligne);

    // The row of pharma_table: the six column names to their texts, in table order;
    // _id is left to the database.
    nlohmann::ordered_json toMap() const;

    const QString& nom() const override { return _c.nom; }
    const QString& region() const override { return _c.region; }
    const QString& ville() const override { return _c.ville; }
    const QString& emplacement() const override { return _c.emplacement; }
    const QString& contact() const override { return _c.contact; }
    // Latitude and longitude in decimal degrees separated by a comma, or
    // "Pas d'information disponible".
    const QString& coordonnees() const { return _c.coordonnees; }

    // The same pharmacy: same name, region and town (exact texts); location, phone
    // numbers and coordinates do not count.
    friend bool operator==(const Pharmacie& a, const Pharmacie& b) {
        return a._c.nom == b._c.nom && a._c.region == b._c.region && a._c.ville == b._c.ville;
    }

private:
    Champs _c;
};

// Exclusive-or of the hashes of name, region and town.
size_t qHash(const Pharmacie& pharmacie, size_t graine = 0) noexcept;

template <> struct std::hash<Pharmacie> {
    size_t operator()(const Pharmacie& pharmacie) const noexcept { return qHash(pharmacie); }
};
