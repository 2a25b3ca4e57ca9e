#pragma once

#include <QEvent>
#include <QList>
#include <QWidget>
#include <functional>

class QAction;
class QHBoxLayout;
class QLineEdit;
class QToolButton;

// Sent up the parents by the menu button of a list head standing outside the wide shell:
// the first page that owns a drawer accepts it and opens its drawer.
class DemandeTiroir final : public QEvent {
public:
    DemandeTiroir();
    static QEvent::Type type();

    // Sends the request to depuis's parents in turn until one accepts it; answers whether
    // one did.
    static bool envoyer(QWidget* depuis);
};

// The head of a list pane, one row: outside the wide shell a menu button (the enclosing
// page's drawer) and, when onAccueil is given, a home button; inside it a 4-pixel gap.
// Then the search field, which is the list's text controller and focus target (champ()),
// and the caller's actions.
class EnTeteListe final : public QWidget {
    Q_OBJECT
public:
    EnTeteListe(const QString& indication, const QList<QWidget*>& actions,
                std::function<void()> onAccueil = {}, QWidget* parent = nullptr);

    QLineEdit* champ() const { return _champ; }
    QToolButton* boutonMenu() const { return _menu; }
    QToolButton* boutonAccueil() const { return _accueil; }
    QAction* actionEffacer() const { return _effacer; }

protected:
    bool event(QEvent* evenement) override;

private:
    void retranslate();
    // Shows the drawer and home buttons, or the gap, for where the head stands now.
    void placer();

    std::function<void()> _onAccueil;
    QToolButton* _menu;
    QToolButton* _accueil = nullptr;
    QWidget* _ecart;
    QLineEdit* _champ;
    QAction* _effacer;
};
