#include "socle_ui/demande_retour.h"

#include "socle_ui/couche_superposee.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/route_modale.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace {

// Set while a request runs: the Escape handed to a modal route may come back up to the
// window untaken, and must not start a second request.
bool s_enCours = false;

bool dansLaCouche(const QWidget* widget) {
    for (const QWidget* courant = widget; courant != nullptr; courant = courant->parentWidget())
        if (qobject_cast<const CoucheSuperposee*>(courant) != nullptr)
            return true;
    return false;
}

// The root navigator of contexte's window.
Navigateur* navigateurRacine(const QWidget* contexte) {
    if (Navigateur* racine = Navigateur::racine(contexte))
        return racine;
    Navigateur* premier = contexte->window()->findChild<Navigateur*>();
    return premier != nullptr ? Navigateur::racine(premier) : nullptr;
}

// The navigator nested in page (none between them) that is shown: the one holding the
// focus, else the only one shown; none when the choice is not clear.
Navigateur* navigateurDans(const QWidget* page, const Navigateur* exterieur) {
    const QWidget* focus = QApplication::focusWidget();
    Navigateur* seul = nullptr;
    int montres = 0;
    for (Navigateur* interne : page->findChildren<Navigateur*>()) {
        if (Navigateur::le(interne->parentWidget()) != exterieur || !interne->isVisibleTo(page))
            continue;
        if (focus != nullptr && interne->isAncestorOf(focus))
            return interne;
        seul = interne;
        ++montres;
    }
    return montres == 1 ? seul : nullptr;
}

// The request on the top page of navigateur; whether something took it.
bool retourSur(Navigateur* navigateur) {
    QWidget* page = navigateur->pageCourante();
    if (page == nullptr)
        return false;
    if (auto* modale = qobject_cast<RouteModale*>(page)) {
        // Whatever Escape does there.
        QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(modale, &echap);
        return true;
    }
    if (auto* prend = qobject_cast<PrendRetour*>(page)) {
        prend->demandeRetour();
        return true;
    }
    if (Navigateur* interne = navigateurDans(page, navigateur); interne != nullptr)
        if (retourSur(interne))
            return true;
    return navigateur->pop();
}

bool estToucheRetour(const QKeyEvent* touche) {
    if (touche->key() == Qt::Key_Back)
        return true;
    // Some platforms also give Backspace this role: it stays the key that erases.
    return touche->key() != Qt::Key_Backspace && touche->matches(QKeySequence::Back);
}

bool estEchap(const QKeyEvent* touche) {
    return touche->key() == Qt::Key_Escape &&
           (touche->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Whether widget (or a parent) claims the key for itself, as it would against a shortcut.
bool reclamee(QWidget* widget, const QKeyEvent* touche) {
    QKeyEvent surcharge(QEvent::ShortcutOverride, touche->key(), touche->modifiers(),
                        touche->text(), touche->isAutoRepeat(), touche->count());
    surcharge.ignore();
    QCoreApplication::sendEvent(widget, &surcharge);
    return surcharge.isAccepted();
}

} // namespace

RetourPlateforme::RetourPlateforme(QObject* parent) : QObject(parent) {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

RetourPlateforme::~RetourPlateforme() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool RetourPlateforme::demander(const QWidget* contexte) {
    if (contexte == nullptr || s_enCours || dansLaCouche(contexte))
        return false;
    Navigateur* racine = navigateurRacine(contexte);
    if (racine == nullptr)
        return false;
    // An overlay above the pages takes the input meanwhile.
    if (CoucheSuperposee* couche = CoucheSuperposee::de(racine);
        couche != nullptr && couche->estOpaque())
        return false;
    const QScopedValueRollback garde(s_enCours, true);
    return retourSur(racine);
}

bool RetourPlateforme::eventFilter(QObject* objet, QEvent* evenement) {
    // A key or a button goes up through the parents while no widget takes it: the filter
    // sees it at each step.
    switch (evenement->type()) {
    case QEvent::KeyPress: {
        auto* widget = qobject_cast<QWidget*>(objet);
        auto* touche = static_cast<QKeyEvent*>(evenement);
        if (widget == nullptr || touche->isAutoRepeat() ||
            QApplication::activePopupWidget() != nullptr)
            break;
        // The back key acts at once, before the widget that has the focus (a list or a
        // scroll area would take Alt+Left for an arrow), unless that widget claims it.
        // Escape acts only once it has reached the window untaken.
        const bool retour = estToucheRetour(touche) && !reclamee(widget, touche);
        const bool echap = estEchap(touche) && widget->isWindow();
        if ((retour || echap) && demander(widget)) {
            touche->accept();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A quick second press comes as a double click.
        auto* widget = qobject_cast<QWidget*>(objet);
        auto* souris = static_cast<QMouseEvent*>(evenement);
        if (widget != nullptr && souris->button() == Qt::BackButton &&
            QApplication::activePopupWidget() == nullptr && demander(widget)) {
            souris->accept();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(objet, evenement);
}
