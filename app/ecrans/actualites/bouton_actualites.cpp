/*
 * Wraps an IconeActualites in a tool button and follows two observed values of Actualites. A
 * change of the list runs actualiser, which sets the visibility and then the texts; a change of
 * the unread count or of the language needs no more than retranslate. The count is read afresh on
 * each pass, so no copy of it can go stale here.
 */
#include "ecrans/actualites/bouton_actualites.h"

#include "donnees/actualites/actualites.h"
#include "donnees/generated/l10n.h"
#include "ecrans/actualites/actualites_page.h"
#include "ecrans/actualites/icone_actualites.h"
#include "ecrans/visite/cibles_visite.h"

#include <QEvent>
#include <QHBoxLayout>

namespace {

constexpr int tailleSymbole = 28;
constexpr int marge = 6;

} // namespace

QString BoutonActualites::infobulle(const S& s, int nonLues) {
    // A negative count reads like zero; 3 gives "3 new items".
    if (nonLues <= 0)
        return s.choisir(u"Actualités", u"News", u"Neuigkeiten");
    if (nonLues == 1)
        return s.choisir(u"1 nouvelle actualité", u"1 new item", u"1 neue Mitteilung");
    const QString nombre = QString::number(nonLues);
    return nombre + s.choisir(u" nouvelles actualités", u" new items", u" neue Mitteilungen");
}

BoutonActualites::BoutonActualites(const QColor& couleur, QWidget* parent)
    : QToolButton(parent), _icone(new IconeActualites(couleur, tailleSymbole, this)) {
    setObjectName(QStringLiteral("BoutonActualites"));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(marge, marge, marge, marge);
    ligne->addWidget(_icone, 0, Qt::AlignCenter);
    CiblesVisite::actualites().attacher(this);
    connect(this, &QToolButton::clicked, this, [this] { actualites_page::ouvrirActualites(this); });
    Actualites::liste().ecouter(this, [this] { actualiser(); });
    Actualites::nonLues().ecouter(this, [this] { retranslate(); });
    actualiser();
}

QSize BoutonActualites::sizeHint() const {
    // QToolButton's own hint ignores the inner layout, so it is computed here: a 28 pixel bell
    // asks for 36 x 32, and 6 on each side makes 48 x 44.
    return _icone->sizeHint() + QSize(2 * marge, 2 * marge);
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
    const QString texte = infobulle(S::of(this), Actualites::nonLues().valeur());
    setToolTip(texte);
    // The button carries no text of its own, so assistive tools depend on this name.
    setAccessibleName(texte);
}
