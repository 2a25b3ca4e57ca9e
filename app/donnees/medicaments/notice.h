#pragma once

#include <QString>

// The leaflet texts of a medicine as the screens see them. Immutable.
class Notice final {
public:
    Notice(QString effets, QString interactions, QString source)
        : _effets(std::move(effets)), _interactions(std::move(interactions)),
          _source(std::move(source)) {}

    const QString& effets() const { return _effets; }
    const QString& interactions() const { return _interactions; }
    const QString& source() const { return _source; }

private:
    QString _effets;
    QString _interactions;
    QString _source;
};
