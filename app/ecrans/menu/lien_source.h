#pragma once

#include "socle_ui/theme.h"

#include <QAbstractButton>
#include <QUrl>

class QLabel;

// A link row as wide as its content: the open-in-new-window symbol (taille + 2) and, 6
// pixels after it, the underlined label (taille), both in the accent blue; the label wraps
// when too long. It is a link for accessibility tools, shows a rounded highlight under the
// pointer and opens url in the system browser (liens_sources::ouvrirLien).
class LienSource final : public QAbstractButton {
    Q_OBJECT
public:
    static inline const QColor bleuAccent = Theme::bleuAccent;

    LienSource(QUrl url, const QString& libelle, qreal taille, QWidget* parent = nullptr);

    const QUrl& url() const { return _url; }
    QString libelle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    QUrl _url;
    QLabel* _symbole;
    QLabel* _libelle;
};
