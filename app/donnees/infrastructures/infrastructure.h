#pragma once

#include "donnees/lieux/lieu.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>

// One medical facility (hospital, health centre, dispensary) of the downloaded list. A place
// like a pharmacy, so the place lists, search and wide browser show it with the same code.
// Immutable; facilities are never stored.
class Infrastructure final : public Lieu {
public:
    // Every field by name, for the one constructor:
    //   Infrastructure({.nom = u"Hôpital Central"_s, .region = u"Centre"_s, ...})
    struct Champs {
        QString nom;
        QString region;
        QString ville;
        QString type;
        QString emplacement;
        QString contact;
        QString coordonnees;
        QString services;
        QString eMail;
        QString siteWeb;
        QString responsable;
        QString infoComp;
        QString heures;
        QString logo;
    };

    // An empty record; lets lists and optionals hold records.
    Infrastructure() = default;
    explicit Infrastructure(Champs champs);

    // One object of the facility document. Each of its fourteen keys ("Nom", "Region",
    // "Ville", "Type", "Emplacement", "Contact", "Coordonnees", "Services", "EMail",
    // "SiteWeb", "Responsable", "InfoComp", "Heures", "Logo") and "FichierImage" (not kept)
    // must hold a text: a missing key, a null or any other value throws
    // std::invalid_argument, and the whole document fails.
    static Infrastructure fromJson(const nlohmann::ordered_json& objet);

    const QString& nom() const override { return _c.nom; }
    // One of constantes::listeDesRegion, in French.
    const QString& region() const override { return _c.region; }
    const QString& ville() const override { return _c.ville; }
    // "Hospital", "Centre" or "Dispensaire" for the kinds the screens list; any other text
    // is kept as it came.
    const QString& type() const { return _c.type; }
    const QString& emplacement() const override { return _c.emplacement; }
    const QString& contact() const override { return _c.contact; }
    // Latitude and longitude in decimal degrees separated by a comma, or
    // "Pas d'information disponible".
    const QString& coordonnees() const { return _c.coordonnees; }
    const QString& services() const { return _c.services; }
    const QString& eMail() const { return _c.eMail; }
    const QString& siteWeb() const { return _c.siteWeb; }
    const QString& responsable() const { return _c.responsable; }
    const QString& infoComp() const { return _c.infoComp; }
    const QString& heures() const { return _c.heures; }
    // A logo reference; kept, shown nowhere.
    const QString& logo() const { return _c.logo; }

    // The same facility: same name, region, town and coordinates (exact texts); the other
    // fields do not count.
    friend bool operator==(const Infrastructure& a, const Infrastructure& b) {
        return a._c.nom == b._c.nom && a._c.region == b._c.region && a._c.ville == b._c.ville &&
               a._c.coordonnees == b._c.coordonnees;
    }

private:
    Champs _c;
};

// Exclusive-or of the hashes of name, region, town and coordinates.
size_t qHash(const Infrastructure& infrastructure, size_t graine = 0) noexcept;

template <> struct std::hash<Infrastructure> {
    size_t operator()(const Infrastructure& infrastructure) const noexcept {
        return qHash(infrastructure);
    }
};
