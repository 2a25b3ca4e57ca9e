#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// One news item of the maker. Immutable; built only by fromJson.
class Actualite final {
public:
    // None when the object has no numeric "id".
    static std::optional<Actualite> fromJson(const nlohmann::ordered_json& objet);

    int id() const { return _id; }
    bool important() const { return _important; }

    bool operator==(const Actualite&) const = default;

private:
    Actualite() = default;

    int _id = 0;
    bool _important = false;
};
