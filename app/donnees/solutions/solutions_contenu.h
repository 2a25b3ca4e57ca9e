#pragma once

#include "donnees/solutions/texte_traduit.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

// The records of the services document: the maker's services, reference projects and
// contact details. Immutable; built only by fromJson.

// One service offered.
class SolutionsService final {
public:
    static SolutionsService fromJson(const nlohmann::ordered_json& objet);

    // The key of the service's icon ("sante", "web", ...).
    const QString& icone() const { return _icone; }
    const solutions::TexteTraduit& titre() const { return _titre; }
    const solutions::TexteTraduit& texte() const { return _texte; }

private:
    SolutionsService() = default;

    QString _icone;
    solutions::TexteTraduit _titre;
    solutions::TexteTraduit _texte;
};

// One reference project.
class SolutionsRealisation final {
public:
    static SolutionsRealisation fromJson(const nlohmann::ordered_json& objet);

    // Name and address as the document writes them, not trimmed.
    const QString& nom() const { return _nom; }
    const QString& lien() const { return _lien; }
    // False only when the document says so with the boolean false.
    bool actif() const { return _actif; }
    const solutions::TexteTraduit& type() const { return _type; }
    const solutions::TexteTraduit& texte() const { return _texte; }

private:
    SolutionsRealisation() = default;

    QString _nom;
    QString _lien;
    bool _actif = true;
    solutions::TexteTraduit _type;
    solutions::TexteTraduit _texte;
};

// The contact block. The four addresses are trimmed.
class SolutionsContact final {
public:
    static SolutionsContact fromJson(const nlohmann::ordered_json& objet);

    const QString& email() const { return _email; }
    const QString& telephone() const { return _telephone; }
    // The chat number; only its digits count.
    const QString& whatsapp() const { return _whatsapp; }
    const QString& site() const { return _site; }
    // The invitation above the buttons, the mail's subject and body, the chat's message.
    const solutions::TexteTraduit& appel() const { return _appel; }
    const solutions::TexteTraduit& objet() const { return _objet; }
    const solutions::TexteTraduit& corps() const { return _corps; }
    const solutions::TexteTraduit& messageWhatsapp() const { return _messageWhatsapp; }

private:
    SolutionsContact() = default;

    QString _email;
    QString _telephone;
    QString _whatsapp;
    QString _site;
    solutions::TexteTraduit _appel;
    solutions::TexteTraduit _objet;
    solutions::TexteTraduit _corps;
    solutions::TexteTraduit _messageWhatsapp;
};

// The whole services document.
class SolutionsContenu final {
public:
    // The document is not one: not an object, a list or the contact missing, or an element
    // of a list that is not an object. The message is for the log only.
    class ErreurFormat final : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Throws ErreurFormat.
    static SolutionsContenu fromJson(const nlohmann::ordered_json& valeur);

    // The text form of "version" read as a decimal integer: 7 and "7" give 7; 7.0, 7.5, a
    // text that is not an integer, or no value give 0.
    static std::int64_t versionDe(const nlohmann::ordered_json& valeur);

    std::int64_t version() const { return _version; }
    const solutions::TexteTraduit& accroche() const { return _accroche; }
    const solutions::TexteTraduit& intro() const { return _intro; }
    const QList<SolutionsService>& services() const { return _services; }
    // Every project, the inactive ones included.
    const QList<SolutionsRealisation>& realisations() const { return _realisations; }
    const SolutionsContact& contact() const { return _contact; }

private:
    explicit SolutionsContenu(SolutionsContact contact) : _contact(std::move(contact)) {}

    std::int64_t _version = 0;
    solutions::TexteTraduit _accroche;
    solutions::TexteTraduit _intro;
    QList<SolutionsService> _services;
    QList<SolutionsRealisation> _realisations;
    SolutionsContact _contact;
};
