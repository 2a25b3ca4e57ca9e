#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

namespace socle_detail {
struct EtatRoute;
}

// A stack of pages (routes), drawn inside its own area. Every page fills the navigator;
// only the top page is shown, except under a modal route (a RouteModale: dialog, drawer),
// which is drawn over the page below it so that this page stays visible behind a barrier.
// Covered pages are hidden, not destroyed: they keep their state until they are popped.
//
// - push(page) shows the page on top and answers, through its task, the result the page
//   is popped with (nullopt when it is popped without one, or when the navigator goes away).
//   The task may be dropped: the page is pushed at the call, whether or not it is awaited.
//   Tasks complete from the event loop, never inside the pop that ends them.
// - A popped page is removed at once from the stack and deleted later (deleteLater), so a
//   page may pop itself from its own slot.
// - Focus: a push moves the keyboard focus to the new top page (its first focusable child,
//   else the page itself); a pop gives it back to where it was in the page now on top.
// - The first page cannot be popped: pop() then answers false.
//
// Navigators nest (a navigator inside a page of another one); le() finds the nearest one
// above a widget, racine() the outermost.
class Navigateur final : public QWidget {
    Q_OBJECT
public:
    using Resultat = std::optional<QVariant>;

    explicit Navigateur(QWidget* parent = nullptr);
    ~Navigateur() override;

    // Takes ownership of page and shows it on top.
    QCoro::Task<Resultat> push(QWidget* page);
    // Replaces the top page by page: the old one ends with resultatAncienne.
    QCoro::Task<Resultat> pushReplacement(QWidget* page, Resultat resultatAncienne = std::nullopt);
    // Pops the top page with resultat; false (and nothing changes) when only the first is left.
    bool pop(Resultat resultat = std::nullopt);
    // Pops every page above the first one, each without a result.
    void popJusquAuPremier();
    // Removes one given page wherever it stands (the top one: same as pop). False when
    // page is not a page of this navigator or is the only one left.
    bool retirer(QWidget* page, Resultat resultat = std::nullopt);

    int profondeur() const { return static_cast<int>(_routes.size()); }
    bool peutPop() const { return _routes.size() > 1; }
    QWidget* page(int index) const;
    // The top page (nullptr while empty).
    QWidget* pageCourante() const;
    // Same as pageCourante(), under the name of QStackedWidget's accessor.
    QWidget* currentWidget() const { return pageCourante(); }
    // The page of this navigator that holds widget (widget itself or one of its ancestors).
    QWidget* pageContenant(const QWidget* widget) const;

    // The nearest navigator enclosing widget: widget itself when it is a navigator, else
    // the first navigator among its parents.
    static Navigateur* le(const QWidget* widget);
    // The outermost navigator enclosing widget.
    static Navigateur* racine(const QWidget* widget);
    // Whether the page that holds widget is the top page of its navigator and that navigator
    // is itself current in the navigators above it (nothing, modal or not, lies above the
    // page). A widget outside every navigator counts as current.
    static bool estCourante(const QWidget* widget);
    // Whether the page that holds widget stands above another page of its navigator (a back
    // button then has somewhere to go).
    static bool aUnePageDessous(const QWidget* widget);
    // The back action of a page's own button: pops the page that holds widget when it is
    // the top page of its navigator; nothing otherwise.
    static void revenirDepuis(const QWidget* widget);

Q_SIGNALS:
    // After every push, replacement or pop.
    void routesChangees();

protected:
    void resizeEvent(QResizeEvent* evenement) override;

private:
    struct Route {
        QPointer<QWidget> page;
        std::shared_ptr<socle_detail::EtatRoute> etat;
        QPointer<QWidget> focusAvant; // where the focus was in this page when it got covered
        QMetaObject::Connection detruite;
    };

    std::shared_ptr<socle_detail::EtatRoute> empiler(QWidget* page);
    // Takes the route out of the stack and ends its task; the page goes away later.
    void enlever(std::size_t index, Resultat resultat);
    void pageDetruite(QObject* page);
    void actualiserVisibilite();
    void donnerFocus(Route& route);
    void retenirFocus();

    std::vector<Route> _routes;
};
