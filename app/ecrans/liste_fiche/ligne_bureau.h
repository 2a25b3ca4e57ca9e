#pragma once

#include <QIcon>
#include <QString>
#include <functional>
#include <optional>

class QPainter;
class QRect;
class QFont;

// The usual content of a row of a wide list, painted by the list's delegate (rows are
// not widgets, so that long lists cost nothing per row): icon, title over subtitle, and
// an optional right column with an info over a note, as wide as they need up to 140
// pixels. The subtitle and the info show the searched text highlighted; every text is cut
// with an ellipsis at its column's end.
struct LigneBureau {
    QIcon icone;
    QString titre; // rich text, already escaped by the caller
    QString sousTitre;
    std::optional<QString> info;
    std::optional<QString> note;
    QString recherche;
    // Plain title, used instead of titre when set: highlighted like the subtitle.
    QString titreBrut;
    // Painted instead of icone when set, in the icon's 34 by 34 box.
    std::function<void(QPainter*, const QRect&)> peindreIcone;
    // An end part (for example a star button) painted at the right end, largeurFin wide.
    int largeurFin = 0;
    std::function<void(QPainter*, const QRect&)> peindreFin;

    // The icon's box inside a row's content box.
    static QRect zoneIcone(const QRect& boite);
    // The end part's box inside a row's content box, for hit tests.
    static QRect zoneFin(const QRect& boite, int largeurFin);
    // Paints the content inside boite with base as the list's font.
    void peindre(QPainter* peintre, const QRect& boite, const QFont& base) const;
};
