#include "helpers/traduction.h"

#include "generated/l10n.h"

#include <QLocale>

namespace traduction {

QString langueActuelle() {
    // Cut the name at its first "_" or "-": "de_AT" gives "de", "en-GB" gives "en".
    const QString nom = QLocale().name();
    qsizetype fin = 0;
    while (fin < nom.size() && nom[fin] != u'_' && nom[fin] != u'-')
        ++fin;
    return nom.first(fin).toLower();
}

const S& sCourant() {
    const QString langue = langueActuelle();
    if (langue == u"fr" || langue == u"en" || langue == u"de")
        return l10n::lookupS(langue);
    return l10n::lookupS(u"fr");
}

} // namespace traduction
