/*
 * Holds full-size overlay entries and decides, for the layer as a whole, whether the pointer
 * reaches what lies below. Child events put an event filter on each arriving widget, and that
 * filter reports when the entry is shown or hidden. These changes end in actualiser(), which
 * recomputes the layer's mouse attribute from its entries; estOpaque() just reads that attribute
 * back.
 */
#include "socle_ui/couche_superposee.h"

#include <QChildEvent>
#include <QEvent>

CoucheSuperposee::CoucheSuperposee(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CoucheSuperposee"));
    actualiser();
}

void CoucheSuperposee::ajouter(QWidget* entree) {
    if (entree == nullptr)
        return;
    // Read before setParent(), which hides the widget: an entry hidden on purpose stays hidden,
    // while one that was never shown yet is made visible.
    const bool cachee = entree->isHidden() && entree->testAttribute(Qt::WA_WState_ExplicitShowHide);
    entree->setParent(this);
    entree->setGeometry(rect());
    entree->raise();
    entree->setVisible(!cachee);
    actualiser();
}

bool CoucheSuperposee::estOpaque() const {
    return !testAttribute(Qt::WA_TransparentForMouseEvents);
}

void CoucheSuperposee::actualiser() {
    bool opaque = false;
    for (QWidget* entree : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isVisibleTo() leaves aside whether the layer itself is on screen, so the result already
        // holds before the window is shown.
        if (!entree->isWindow() && entree->isVisibleTo(this) &&
            !entree->testAttribute(Qt::WA_TransparentForMouseEvents)) {
            opaque = true;
            break;
        }
    }
    // A widget with this attribute hides its children from the pointer too, hence a
    // layer that switches as a whole.
    setAttribute(Qt::WA_TransparentForMouseEvents, !opaque);
}

void CoucheSuperposee::definirTransparente(QWidget* entree, bool transparente) {
    if (entree == nullptr)
        return;
    // Changing the attribute sends no event that the layer watches, hence the explicit update.
    entree->setAttribute(Qt::WA_TransparentForMouseEvents, transparente);
    if (auto* couche = qobject_cast<CoucheSuperposee*>(entree->parentWidget()))
        couche->actualiser();
}

CoucheSuperposee* CoucheSuperposee::de(const QWidget* contexte) {
    for (const QWidget* courant = contexte; courant != nullptr; courant = courant->parentWidget()) {
        if (auto* couche = qobject_cast<const CoucheSuperposee*>(courant))
            return const_cast<CoucheSuperposee*>(couche);
        if (auto* couche =
                courant->findChild<CoucheSuperposee*>(QString(), Qt::FindDirectChildrenOnly))
            return couche;
    }
    return nullptr;
}

bool CoucheSuperposee::event(QEvent* evenement) {
    switch (evenement->type()) {
    case QEvent::ChildAdded:
        if (auto* entree = qobject_cast<QWidget*>(static_cast<QChildEvent*>(evenement)->child())) {
            entree->installEventFilter(this);
            entree->setGeometry(rect());
        }
        actualiser();
        break;
    case QEvent::ChildRemoved:
        // The child may be in the middle of its destruction, so only its QObject part is used.
        if (auto* objet = static_cast<QChildEvent*>(evenement)->child())
            objet->removeEventFilter(this);
        actualiser();
        break;
    default:
        break;
    }
    return QWidget::event(evenement);
}

bool CoucheSuperposee::eventFilter(QObject* objet, QEvent* evenement) {
    // These two events follow the entry's own show() and hide(), even while the layer is off
    // screen.
    if (objet->parent() == this &&
        (evenement->type() == QEvent::ShowToParent || evenement->type() == QEvent::HideToParent))
        actualiser();
    return QWidget::eventFilter(objet, evenement);
}

void CoucheSuperposee::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    for (QWidget* entree : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!entree->isWindow())
            entree->setGeometry(rect());
}
