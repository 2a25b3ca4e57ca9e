/*
 * Keeps a stack of pages, the last one being current, and lets a coroutine wait for the result a
 * page is closed with. empiler adds a page and creates the shared EtatRoute that attendreRoute
 * turns into a task. Removals, including a page destroyed from elsewhere, go through enlever,
 * which takes the route off the stack, updates visibility and focus, and then ends its state; only
 * the navigator's destructor ends states directly. Navigators can be nested, and the static
 * functions find their way by climbing the parent widgets.
 */
#include "socle_ui/navigateur.h"

#include "noyau/journal.h"
#include "socle_ui/route_modale.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <coroutine>
#include <utility>

namespace socle_detail {

// What a route's task waits for: the result it is popped with.
struct EtatRoute {
    // Stays nullopt when the route ends without an answer.
    std::optional<QVariant> resultat;
    bool terminee = false;
    // Null until a task suspends on this state; it holds a single waiter.
    std::coroutine_handle<> attente;

    // Ends the route once; the waiting task resumes from the event loop, so that nothing
    // of it runs inside the pop (or the destructor) that ended the route.
    void terminer(std::optional<QVariant> valeur) {
        // The first ending wins; later calls leave the result untouched.
        if (terminee)
            return;
        resultat = std::move(valeur);
        terminee = true;
        if (attente) {
            // The handle is cleared before the resume is queued, so the coroutine cannot be
            // resumed twice from here.
            std::coroutine_handle<> reprise = std::exchange(attente, {});
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [reprise] { reprise.resume(); },
                Qt::QueuedConnection);
        }
    }
};

} // namespace socle_detail

namespace {

using socle_detail::EtatRoute;

// Awaits a route's end. A state already ended does not suspend at all, and the shared pointer
// keeps the result readable after the route has left the stack.
struct AttenteRoute {
    std::shared_ptr<EtatRoute> etat;
    bool await_ready() const noexcept { return etat->terminee; }
    void await_suspend(std::coroutine_handle<> reprise) noexcept { etat->attente = reprise; }
    std::optional<QVariant> await_resume() const { return etat->resultat; }
};

// The state is taken by value so that the coroutine frame owns a share of it while suspended.
QCoro::Task<Navigateur::Resultat> attendreRoute(std::shared_ptr<EtatRoute> etat) {
    AttenteRoute attente{std::move(etat)};
    Navigateur::Resultat resultat = co_await attente;
    co_return resultat;
}

// For a refused page: the task finishes at once with nullopt.
std::shared_ptr<EtatRoute> routeTerminee() {
    auto etat = std::make_shared<EtatRoute>();
    etat->terminee = true;
    return etat;
}

// The first widget of page that takes focus with the Tab key, in focus-chain order.
QWidget* premierFocusable(QWidget* page) {
    QWidget* widget = page->nextInFocusChain();
    // The focus chain is a ring, so coming back to page means nothing was found; the step limit
    // bounds the walk in case page is never met again.
    for (int pas = 0; widget != nullptr && widget != page && pas < 100000; ++pas) {
        if (page->isAncestorOf(widget) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(page))
            return widget;
        widget = widget->nextInFocusChain();
    }
    return nullptr;
}

// The navigator strictly above widget.
Navigateur* navigateurAuDessus(const QWidget* widget) {
    // le() accepts the widget itself, so the search starts at its parent to get past a navigator.
    return widget != nullptr ? Navigateur::le(widget->parentWidget()) : nullptr;
}

} // namespace

Navigateur::Navigateur(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Navigateur"));
}

Navigateur::~Navigateur() {
    // The pages go with the navigator: their tasks end without a result.
    for (Route& route : _routes) {
        // The pages are child widgets, deleted later by the QWidget destructor, when _routes is
        // already gone; their destroyed signal must not reach pageDetruite then.
        disconnect(route.detruite);
        route.etat->terminer(std::nullopt);
    }
    _routes.clear();
}

QCoro::Task<Navigateur::Resultat> Navigateur::push(QWidget* page) {
    return attendreRoute(empiler(page));
}

QCoro::Task<Navigateur::Resultat> Navigateur::pushReplacement(QWidget* page,
                                                              Resultat resultatAncienne) {
    if (_routes.empty())
        return push(page);
    // The new page goes on top before the old one is removed, so the stack is never empty in
    // between. With 2 routes, ancienne is 1; an accepted page makes 3, and index 1 is then
    // removed. If the page is refused the size stays at 2 and the old page remains.
    const std::size_t ancienne = _routes.size() - 1;
    std::shared_ptr<EtatRoute> etat = empiler(page);
    if (_routes.size() == ancienne + 2)
        enlever(ancienne, std::move(resultatAncienne));
    return attendreRoute(std::move(etat));
}

bool Navigateur::pop(Resultat resultat) {
    // The last remaining page cannot be popped.
    if (_routes.size() <= 1)
        return false;
    enlever(_routes.size() - 1, std::move(resultat));
    return true;
}

void Navigateur::popJusquAuPremier() {
    while (_routes.size() > 1)
        enlever(_routes.size() - 1, std::nullopt);
}

bool Navigateur::retirer(QWidget* page, Resultat resultat) {
    // Refuses to empty the stack, but the bottom page may be removed while others stand above it.
    if (_routes.size() <= 1)
        return false;
    for (std::size_t index = 0; index < _routes.size(); ++index) {
        if (_routes[index].page == page) {
            enlever(index, std::move(resultat));
            return true;
        }
    }
    return false;
}

QWidget* Navigateur::page(int index) const {
    if (index < 0 || index >= profondeur())
        return nullptr;
    return _routes[static_cast<std::size_t>(index)].page;
}

QWidget* Navigateur::pageCourante() const {
    return _routes.empty() ? nullptr : _routes.back().page.data();
}

QWidget* Navigateur::pageContenant(const QWidget* widget) const {
    // Climbs to the direct child of this navigator that holds widget.
    const QWidget* courant = widget;
    while (courant != nullptr && courant->parentWidget() != this)
        courant = courant->parentWidget();
    if (courant == nullptr)
        return nullptr;
    // Being a child is not enough: a modal route that is still closing has already left the list,
    // and gives null.
    for (const Route& route : _routes)
        if (route.page == courant)
            return route.page;
    return nullptr;
}

Navigateur* Navigateur::le(const QWidget* widget) {
    for (const QWidget* courant = widget; courant != nullptr; courant = courant->parentWidget())
        if (auto* navigateur = qobject_cast<const Navigateur*>(courant))
            return const_cast<Navigateur*>(navigateur);
    return nullptr;
}

Navigateur* Navigateur::racine(const QWidget* widget) {
    // Keeps the last navigator met on the way up, which is the outermost.
    Navigateur* trouve = nullptr;
    for (Navigateur* courant = le(widget); courant != nullptr;
         courant = navigateurAuDessus(courant))
        trouve = courant;
    return trouve;
}

bool Navigateur::aUnePageDessous(const QWidget* widget) {
    // Starting from the parent means that a navigator passed as widget is judged as content of the
    // one above it.
    Navigateur* navigateur = le(widget != nullptr ? widget->parentWidget() : nullptr);
    QWidget* page = navigateur != nullptr ? navigateur->pageContenant(widget) : nullptr;
    return page != nullptr && navigateur->page(0) != page;
}

void Navigateur::revenirDepuis(const QWidget* widget) {
    Navigateur* navigateur = le(widget != nullptr ? widget->parentWidget() : nullptr);
    // A widget whose page is covered by another does nothing here, so the page on top is not
    // closed by mistake.
    if (navigateur != nullptr && navigateur->pageCourante() == navigateur->pageContenant(widget))
        navigateur->pop();
}

bool Navigateur::estCourante(const QWidget* widget) {
    const QWidget* courant = widget;
    while (courant != nullptr) {
        // From a navigator the search must start above it, as le() would answer that same
        // navigator. At each level the page holding courant must be the top one; running out of
        // navigators means the widget is current.
        Navigateur* navigateur = qobject_cast<const Navigateur*>(courant) != nullptr
                                     ? navigateurAuDessus(courant)
                                     : le(courant);
        if (navigateur == nullptr)
            return true;
        QWidget* page = navigateur->pageContenant(courant);
        if (page == nullptr || page != navigateur->pageCourante())
            return false;
        courant = navigateur;
    }
    return true;
}

void Navigateur::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    for (const Route& route : _routes)
        if (route.page != nullptr)
            route.page->setGeometry(rect());
    // Modal routes still leaving (their closing animation) follow too.
    for (RouteModale* modale : findChildren<RouteModale*>(Qt::FindDirectChildrenOnly))
        modale->setGeometry(rect());
}

std::shared_ptr<EtatRoute> Navigateur::empiler(QWidget* page) {
    // Taking in the navigator itself or one of its ancestors would make a loop of parents.
    if (page == nullptr || page == this || page->isAncestorOf(this)) {
        qCWarning(lcSocle) << "Page refusée par le navigateur :" << page;
        return routeTerminee();
    }
    for (const Route& route : _routes) {
        if (route.page == page) {
            qCWarning(lcSocle) << "Page déjà présente dans le navigateur :" << page;
            return routeTerminee();
        }
    }
    // Must come before the old page is covered: hiding it would take the focus away from the
    // widget to remember.
    retenirFocus();
    page->setParent(this);
    page->setGeometry(rect());
    auto etat = std::make_shared<EtatRoute>();
    Route route;
    route.page = page;
    route.etat = etat;
    // The connection is kept in the route so that enlever and the destructor can cut it.
    route.detruite = connect(page, &QObject::destroyed, this, &Navigateur::pageDetruite);
    _routes.push_back(std::move(route));
    page->raise();
    actualiserVisibilite();
    // The modal route enters only once it has its size, its place on top and its visibility.
    if (auto* modale = qobject_cast<RouteModale*>(page))
        modale->entrer();
    donnerFocus(_routes.back());
    Q_EMIT routesChangees();
    return etat;
}

void Navigateur::enlever(std::size_t index, Resultat resultat) {
    // The route leaves the list first, so the visibility, focus and current page worked out below
    // no longer count it.
    Route route = std::move(_routes[index]);
    _routes.erase(_routes.begin() + static_cast<std::ptrdiff_t>(index));
    // Otherwise the deletion requested below would come back through pageDetruite.
    disconnect(route.detruite);
    // After the erase, index equals the new size only if the route was the last: from 3 routes,
    // removing index 2 gives true and index 1 gives false, which leaves the focus alone.
    const bool etaitEnHaut = index == _routes.size();
    if (QWidget* page = route.page) {
        if (auto* modale = qobject_cast<RouteModale*>(page)) {
            // A modal route is not hidden or deleted here; its closing is left to quitter.
            modale->quitter();
        } else {
            page->hide();
            // Deferred, because the removal may have been asked for by code running inside the
            // page.
            page->deleteLater();
        }
    }
    actualiserVisibilite();
    if (etaitEnHaut && !_routes.empty())
        donnerFocus(_routes.back());
    // The state ends after the stack has settled, and the waiting task runs later still, from the
    // event loop.
    route.etat->terminer(std::move(resultat));
    Q_EMIT routesChangees();
}

void Navigateur::pageDetruite(QObject* objet) {
    // A widget tells its destruction before its guards are cleared: match the pointer too.
    for (std::size_t index = _routes.size(); index-- > 0;) {
        if (_routes[index].page.isNull() || _routes[index].page.data() == objet) {
            _routes[index].page = nullptr; // nothing more to do with it: it is being destroyed
            enlever(index, std::nullopt);
        }
    }
}

void Navigateur::actualiserVisibilite() {
    // From the top down: every page is shown until the first opaque one, included.
    bool visible = true;
    for (auto route = _routes.rbegin(); route != _routes.rend(); ++route) {
        QWidget* page = route->page;
        if (page == nullptr)
            continue;
        // With pages A and B under a modal route, the modal and B are shown and A is hidden.
        page->setVisible(visible);
        if (qobject_cast<RouteModale*>(page) == nullptr)
            visible = false;
    }
}

void Navigateur::retenirFocus() {
    if (_routes.empty() || _routes.back().page == nullptr)
        return;
    QWidget* focus = window()->focusWidget();
    // If the focus is outside the top page, the widget remembered earlier is kept.
    if (focus != nullptr && _routes.back().page->isAncestorOf(focus))
        _routes.back().focusAvant = focus;
}

void Navigateur::donnerFocus(Route& route) {
    QWidget* page = route.page;
    // A navigator under a modal route (or in a covered page) leaves the focus where it is.
    if (page == nullptr || !estCourante(this))
        return;
    // The remembered widget may have been disabled, hidden or moved since; the fallbacks are the
    // page's first Tab stop, then the page itself.
    QWidget* cible = route.focusAvant;
    if (cible == nullptr || !page->isAncestorOf(cible) || !cible->isEnabled() ||
        !cible->isVisibleTo(page))
        cible = premierFocusable(page);
    if (cible == nullptr)
        cible = page;
    cible->setFocus(Qt::OtherFocusReason);
}
