#pragma once

#include <QObject>

class QWidget;

// A page that decides itself what a back request does while it is on top, instead of being
// popped from its navigator. The class lists it with Q_INTERFACES(PrendRetour).
class PrendRetour {
public:
    virtual ~PrendRetour() = default;

    // The back request reached the page; answers whether something was closed.
    virtual bool demandeRetour() = 0;
};

#define PrendRetour_iid "com.brenlot.sorvane.PrendRetour"
Q_DECLARE_INTERFACE(PrendRetour, PrendRetour_iid)

// The desktop's back request, watched over the whole application while an object of this
// class lives: Alt+Left (QKeySequence::Back) or the keyboard's Back key, the mouse's back
// button, and an Escape that reached the window untaken (no dialog, popup or field took it).
//
// It acts on the page on top of the window's root navigator, going down through the
// navigators nested in the pages on top (the one holding the focus, else the only one shown):
// - a modal route on top (dialog, drawer) is closed as Escape closes it;
// - a page implementing PrendRetour takes the request and decides alone;
// - otherwise the deepest page that stands above another one is popped, as its back arrow
//   does; the first page of the root navigator (the home) is never popped.
// Nothing happens while a popup is open or an overlay above the pages (the guided tour, the
// data update) takes the input, and a widget that claims the key through ShortcutOverride
// keeps it.
class RetourPlateforme final : public QObject {
    Q_OBJECT
public:
    // Installs itself on the application.
    explicit RetourPlateforme(QObject* parent = nullptr);
    ~RetourPlateforme() override;

    // The back request on contexte's window. Answers whether a route or page took it.
    static bool demander(const QWidget* contexte);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
};
