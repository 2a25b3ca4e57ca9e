#pragma once

#include <QMap>
#include <QString>
#include <QStringView>
#include <nlohmann/json.hpp>

namespace actualites {

// A text of the maker's news in several languages: language code -> text. Immutable.
// Falls back to French when the language asked for has no text.
class TexteTraduit final {
public:
    TexteTraduit() = default;

    // Every entry of a JSON object, each value as text (null as ""); anything else, a plain
    // string included, gives an empty text.
    static TexteTraduit depuis(const nlohmann::ordered_json& valeur);

    // The text of langue, trimmed; else the French one, trimmed; else "".
    QString pour(QStringView langue) const;

    const QMap<QString, QString>& textes() const { return _textes; }

    bool operator==(const TexteTraduit&) const = default;

private:
    QMap<QString, QString> _textes;
};

// The text form of a JSON value: a string as it is, a number in decimal, null as "", and
// anything else as its JSON text.
QString texteDe(const nlohmann::ordered_json& valeur);

} // namespace actualites
