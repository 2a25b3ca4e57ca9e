/*
 * Draws the line as a strip one pixel high, filled by Qt with the palette's window colour, without
 * any painting code.
 */
#include "ecrans/coque/separateur_coque.h"

#include "ecrans/coque/commun_coque.h"

#include <QPalette>

namespace coque_large {

Separateur::Separateur(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("separateur"));
    setFixedHeight(1);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, grisLigne);
    setPalette(palette);
}

} // namespace coque_large
