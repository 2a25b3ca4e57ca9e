/*
 * Passes the French, English and German titles to the provisional page; the string argument is
 * unused.
 */
#include "ordonnances/image_ordonnance_page.h"

ImageOrdonnancePage::ImageOrdonnancePage(QString, QWidget* parent)
    : PageProvisoire(QStringLiteral("Cachet"), QStringLiteral("Stamp"), QStringLiteral("Stempel"),
                     parent) {
    setObjectName(QStringLiteral("ImageOrdonnancePage"));
}
