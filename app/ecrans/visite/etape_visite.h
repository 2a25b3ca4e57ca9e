#pragma once

#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class CleVisite;

// One step of the guided tour or of a set of one-time tips. It points at the view that
// holds `cible`, or at the rectangle `zone` gives (window coordinates), which is used
// instead of the key when present; a step with neither is shown in the middle of the
// window.
struct EtapeVisite {
    CleVisite* cible = nullptr;
    std::function<std::optional<QRect>()> zone;
    // The target lies in the drawer of the narrow home: it is opened before the step.
    bool dansMenu = false;
    // A Material Icons glyph name, shown at the top left of the bubble.
    QString icone;
    QString titre;
    QString texte;

    bool aUneCible() const { return cible != nullptr || static_cast<bool>(zone); }
    // The target's rectangle in window coordinates: what `zone` gives when present, else
    // where the view of `cible` is shown; nothing without a target or while the view is
    // not shown.
    std::optional<QRect> rectangle() const;
};
