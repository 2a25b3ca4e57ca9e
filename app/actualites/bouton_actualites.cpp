/*
 * Keeps the button in step with the published news: a new list shows or hides it and refreshes its
 * text, a new count refreshes the text alone. A language change also goes through retranslate, so
 * the tooltip and the accessible name stay one and the same string.
 */
#include "actualites/bouton_actualites.h"

#include "actualites/actualites.h"
#include "actualites/actualites_page.h"
#include "generated/l10n.h"
#include "socle/icones.h"
#include "visite/cibles_visite.h"

#include <QEvent>

namespace {

constexpr int tailleSymbole = 28;

// Zero or a negative count gives the plain title, 1 the singular phrase, and 5 gives "5 new items"
// in English.
QString texteInfobulle(const S& s, int nonLues) {
    if (nonLues <= 0)
        return s.choisir(u"Actualités", u"News", u"Neuigkeiten");
    if (nonLues == 1)
        return s.choisir(u"1 nouvelle actualité", u"1 new item", u"1 neue Mitteilung");
    const QString nombre = QString::number(nonLues);
    return nombre + s.choisir(u" nouvelles actualités", u" new items", u" neue Mitteilungen");
}

} // namespace

BoutonActualites::BoutonActualites(const QColor& couleur, QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("BoutonActualites"));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIcon(Icones::icone(Icones::material(u"notifications_none"), couleur));
    setIconSize(QSize(tailleSymbole, tailleSymbole));
    CiblesVisite::actualites().attacher(this);
    connect(this, &QToolButton::clicked, this, [this] { actualites_page::ouvrirActualites(this); });
    Actualites::liste().ecouter(this, [this] { actualiser(); });
    Actualites::nonLues().ecouter(this, [this] { retranslate(); });
    // Sets visibility and text from the current values, without waiting for the next publication.
    actualiser();
}

void BoutonActualites::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QToolButton::changeEvent(evenement);
}

void BoutonActualites::actualiser() {
    setVisible(!Actualites::liste().valeur().isEmpty());
    retranslate();
}

void BoutonActualites::retranslate() {
    const QString texte = texteInfobulle(S::of(this), Actualites::nonLues().valeur());
    setToolTip(texte);
    setAccessibleName(texte);
}
