#pragma once

#include "socle_ui/theme.h"

#include <QColor>
#include <QScrollArea>

// Gives page the light-grey ground of the prescription screens (couleur when given) under
// the brand theme (ordTheme). Returns page.
QWidget* ordFond(QWidget* page, const QColor& couleur = Theme::fond);

// The scrolling column of a prescription screen: frameless, its content as wide as the
// view with no horizontal bar, the content's top layout kept at the list margins
// (ordMargesListe with bas) whenever the view is resized or shown.
class ListeDefilante : public QScrollArea {
    Q_OBJECT
public:
    explicit ListeDefilante(const QString& nom, QWidget* parent = nullptr, int bas = 16);

    // Shows contenu (ownership taken, may be null) at the list margins. The previous
    // content is hidden and deleted once the event in progress is over: it may hold the
    // button whose press led here.
    void definirContenu(QWidget* contenu);
    // Whether the content shown next follows the list margins (a screen may place its own
    // for a while, e.g. while it loads).
    void suivreMarges(bool suivre);

protected:
    void resizeEvent(QResizeEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    void placerMarges(QWidget* contenu);

    int _bas;
    bool _suivre = true;
};
