#pragma once

#include <QString>

// A place as the place lists, the place search and the wide place browser read it:
// pharmacies and medical facilities alike. Read-only; every text may be empty.
class Lieu {
public:
    virtual ~Lieu() = default;

    // Name of the place.
    virtual const QString& nom() const = 0;
    // Region name, in French (one of constantes::listeDesRegion).
    virtual const QString& region() const = 0;
    // Town.
    virtual const QString& ville() const = 0;
    // Street, district or landmark, or the no-information marker.
    virtual const QString& emplacement() const = 0;
    // Phone numbers, several separated by ",", ";" or "/".
    virtual const QString& contact() const = 0;

protected:
    Lieu() = default;
    Lieu(const Lieu&) = default;
    Lieu(Lieu&&) = default;
    Lieu& operator=(const Lieu&) = default;
    Lieu& operator=(Lieu&&) = default;
};
