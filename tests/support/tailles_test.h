#pragma once

// Text sizes of the screens are logical pixels: only the application's default font, which
// the toolkit gives in points, may stay in points.

#include <QApplication>
#include <QFont>
#include <QStringList>
#include <QWidget>

// The widgets under racine (racine included) whose text size was set in points, each as
// "objectName (class)"; empty when every size set is in pixels.
inline QStringList taillesEnPoints(const QWidget* racine) {
    const qreal defaut = QApplication::font().pointSizeF();
    QList<const QWidget*> widgets = racine->findChildren<const QWidget*>();
    widgets.prepend(racine);
    QStringList fautifs;
    for (const QWidget* widget : widgets) {
        const QFont police = widget->font();
        if (police.pixelSize() <= 0 && !qFuzzyCompare(police.pointSizeF(), defaut))
            fautifs.append(widget->objectName() + QStringLiteral(" (") +
                           QLatin1StringView(widget->metaObject()->className()) +
                           QStringLiteral(")"));
    }
    return fautifs;
}
