#pragma once

#include <QList>
#include <QWidget>

class QLabel;

// The head of a card: the picture in a white rounded box, the title (selectable), the
// subtitle and a badge under it, and the action buttons at the right end. 18 pixels of
// space follow it.
class EnTeteFiche final : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of image, of the actions and of badge. An empty sousTitre shows no
    // subtitle line; actions may be empty and badge null.
    EnTeteFiche(QWidget* image, const QString& titre, const QString& sousTitre,
                const QList<QWidget*>& actions, QWidget* badge = nullptr,
                QWidget* parent = nullptr);

    QLabel* titre() const { return _titre; }
    // Null without a subtitle.
    QLabel* sousTitre() const { return _sousTitre; }

private:
    QLabel* _titre;
    QLabel* _sousTitre = nullptr;
};
