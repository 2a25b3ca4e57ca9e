#pragma once

#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QAbstractButton>
#include <QColor>

// A contact entry that launches a link when tapped: a rounded light-green tile with a black
// leading symbol and the entry's text (18 logical pixels). The whole tile is the button;
// clicked() tells the tap, the caller launches. Its accessible name is its text.
class TuileLien final : public QAbstractButton {
    Q_OBJECT
public:
    static inline const QColor fondTuile = Theme::vertClair;
    static constexpr int tailleTexte = 18;
    static constexpr int tailleSymbole = 24;

    TuileLien(const Icones::Glyphe& symbole, const QString& texte, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    Icones::Glyphe _symbole;
};
