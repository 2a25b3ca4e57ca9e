#pragma once

#include <QIcon>
#include <QString>
#include <optional>

class QPainter;
class QRect;
class QFont;

// The usual content of a row of a wide list, painted by the list's delegate (rows are
// not widgets, so that long lists cost nothing per row): icon, title over subtitle, and
// an optional right column with an info over a note. The subtitle and the info show the
// searched text highlighted.
struct LigneBureau {
    QIcon icone;
    QString titre; // rich text, already escaped by the caller
    QString sousTitre;
    std::optional<QString> info;
    std::optional<QString> note;
    QString recherche;

    // Paints the content inside boite with base as the list's font.
    void peindre(QPainter* peintre, const QRect& boite, const QFont& base) const;
};
