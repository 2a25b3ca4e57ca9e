#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

// A failed exchange with the prescription service: thrown, never returned.
//
// `code` is the service's "erreur" value, or one the client makes ("reseau",
// "reponse_invalide", "inconnue", "poste_non_enregistre"...). `statutHttp` is the answer's
// status, 0 when no answer arrived. `champ` names the form field the service blames.
// `reponse` is the whole error answer, an empty object for the client's own codes.
class OrdErreur final : public std::runtime_error {
public:
    explicit OrdErreur(QString code, int statutHttp = 0, std::optional<QString> champ = {},
                       nlohmann::ordered_json reponse = nlohmann::ordered_json::object());

    const QString& code() const { return _code; }
    int statutHttp() const { return _statutHttp; }
    const std::optional<QString>& champ() const { return _champ; }
    const nlohmann::ordered_json& reponse() const { return _reponse; }

    // "OrdErreur(" + code + ", " + status + ", " + champ + ")", a missing champ as null.
    QString toString() const;

private:
    QString _code;
    int _statutHttp;
    std::optional<QString> _champ;
    nlohmann::ordered_json _reponse;
};
