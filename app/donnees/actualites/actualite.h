#pragma once

#include "donnees/actualites/texte_traduit.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <optional>

// One news item of the maker. Immutable; built only by fromJson.
class Actualite final {
public:
    // None when the object has no numeric "id" (or is not an object). A real id is
    // truncated toward zero.
    static std::optional<Actualite> fromJson(const nlohmann::ordered_json& objet);

    // An ISO 8601 date or date-time: "2026-03-05", "2026-03-05T08:30", with seconds, a
    // fraction of a second, and "Z" or an offset ("+01:00", "+0100", "+01"); a blank may
    // stand for the "T", and a time without zone is local time (a date alone too, at
    // midnight). None for anything else.
    static std::optional<QDateTime> lireDate(QStringView texte);

    qint64 id() const { return _id; }
    const actualites::TexteTraduit& titre() const { return _titre; }
    const actualites::TexteTraduit& texte() const { return _texte; }
    const QString& lien() const { return _lien; }
    const QString& cible() const { return _cible; }
    const QString& plateforme() const { return _plateforme; }
    bool important() const { return _important; }
    const std::optional<QDateTime>& date() const { return _date; }

    // Whether this installation shows the item: not an Android-only item, meant for the
    // account signed in now, and with a French title.
    bool visible() const;
    // The audience rule, read at the moment it is asked: "medecins" while a doctor is
    // signed in, "pharmacies" while a pharmacy is, "professionnels" while either is; any
    // other audience always holds.
    bool _pourCeCompte() const;
    // The link, when it is an https address with a host.
    std::optional<QUrl> uriLien() const;

    bool operator==(const Actualite&) const = default;

private:
    Actualite() = default;

    qint64 _id = 0;
    actualites::TexteTraduit _titre;
    actualites::TexteTraduit _texte;
    QString _lien;
    QString _cible = QStringLiteral("tous");
    QString _plateforme = QStringLiteral("toutes");
    bool _important = false;
    std::optional<QDateTime> _date;
};
