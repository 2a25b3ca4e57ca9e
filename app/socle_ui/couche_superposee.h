#pragma once

#include <QWidget>

// The layer above the root navigator (and so above every page and dialog) where overlays
// live: the data-update overlay, the guided tour. Each entry fills the whole layer.
//
// Pointer input: an entry takes it wherever it is while it is visible, unless it carries
// Qt::WA_TransparentForMouseEvents; while no visible entry takes it, the whole layer lets
// it through to the pages below. Show and hide entries freely; after switching an entry's
// WA_TransparentForMouseEvents, call actualiser() (or use definirTransparente()).
class CoucheSuperposee final : public QWidget {
    Q_OBJECT
public:
    explicit CoucheSuperposee(QWidget* parent = nullptr);

    // Takes ownership of entree and stacks it above the entries already there.
    void ajouter(QWidget* entree);
    // Whether pointer input stops at the layer (some visible entry takes it).
    bool estOpaque() const;
    void actualiser();

    // Sets entree's WA_TransparentForMouseEvents and updates its layer.
    static void definirTransparente(QWidget* entree, bool transparente);
    // The layer of contexte's window: the one placed beside the nearest ancestor that has
    // one (the application root places it beside the root navigator), or nullptr.
    static CoucheSuperposee* de(const QWidget* contexte);

protected:
    bool event(QEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
};
