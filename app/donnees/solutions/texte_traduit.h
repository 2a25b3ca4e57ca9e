#pragma once

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <utility>

namespace solutions {

// A text of the services document in several languages: language code to text, in the
// order of the document. Immutable; built by fromJson.
class TexteTraduit final {
public:
    TexteTraduit() = default;

    // A plain string is the French text; an object gives its entries whose value is a
    // string (other entries are skipped); anything else gives no text at all.
    static TexteTraduit fromJson(const nlohmann::ordered_json& valeur);

    // The text of langue when it is there and not empty; else the French text when there
    // is one, even empty; else the first text of the document; "" when there is none.
    QString pour(const QString& langue) const;

    bool estVide() const { return _textes.isEmpty(); }
    const QList<std::pair<QString, QString>>& textes() const { return _textes; }

    bool operator==(const TexteTraduit&) const = default;

private:
    QList<std::pair<QString, QString>> _textes;
};

} // namespace solutions
