/*
 * Sets the look of the whole application in appliquer(), through a style, a palette and a small
 * style sheet, and adjusts single fonts and widgets with the other methods.
 */
#include "socle_ui/theme.h"

#include <QApplication>
#include <QFontInfo>
#include <QPalette>
#include <QStyleFactory>
#include <algorithm>

QFont Theme::police(QFont police, qreal taillePixels) {
    // 13.4 gives 13 and 0.2 gives 1: QFont does not accept a pixel size of zero or less.
    police.setPixelSize(std::max(1, qRound(taillePixels)));
    return police;
}

QFont Theme::police(QFont police, qreal taillePixels, QFont::Weight graisse) {
    police.setWeight(graisse);
    // The class name is needed here because the parameter police hides the method.
    return Theme::police(std::move(police), taillePixels);
}

qreal Theme::taillePixels(const QFont& police) {
    // pixelSize() is -1 for a font whose size was set in points.
    if (police.pixelSize() > 0)
        return police.pixelSize();
    // The size the font resolves to on the screen, as the label draws it.
    return QFontInfo(police).pixelSize();
}

void Theme::colorer(QWidget* widget, const QColor& couleur) {
    QPalette palette = widget->palette();
    // Without a colour group, setColor() fills the active, inactive and disabled groups, so the
    // widget keeps couleur when it is disabled too.
    palette.setColor(QPalette::WindowText, couleur);
    widget->setPalette(palette);
}

void Theme::appliquer(QApplication& application) {
    // Fusion draws the same on every system and follows the palette faithfully.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        application.setStyle(style);

    QPalette palette;
    palette.setColor(QPalette::Window, fond);
    palette.setColor(QPalette::WindowText, texte);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, fondSecondaire);
    palette.setColor(QPalette::Text, texte);
    palette.setColor(QPalette::PlaceholderText, grisLegende);
    palette.setColor(QPalette::Button, fondSecondaire);
    palette.setColor(QPalette::ButtonText, texte);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, primaire);
    // Grey 500 is a light colour: text on it is dark.
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Link, primaireFonce);
    palette.setColor(QPalette::LinkVisited, primaireFonce);
    palette.setColor(QPalette::ToolTipBase, primaireFonce);
    palette.setColor(QPalette::ToolTipText, Qt::white);
    // From Light to Shadow these five roles go from white to dark grey, the order styles count on
    // when they shade edges.
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor::fromRgba(0xFFEEEEEE));
    palette.setColor(QPalette::Mid, QColor::fromRgba(0xFFBDBDBD));
    palette.setColor(QPalette::Dark, primaireFonce);
    palette.setColor(QPalette::Shadow, QColor::fromRgba(0xFF424242));
    // Must follow the calls above: each of them also wrote the Disabled group, and run later they
    // would put the normal text colour back over texteDesactive.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, texteDesactive);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor::fromRgba(0xFFBDBDBD));
    application.setPalette(palette);

    // Only what the palette cannot say.
    application.setStyleSheet(
        QStringLiteral("QToolTip { color: white; background-color: #616161; border: none; "
                       "border-radius: 4px; padding: 4px 8px; }"));
}
