#pragma once

#include <QPointer>
#include <vector>

class QAbstractAnimation;
class QObject;
class QTimer;

// Holds the timers and animations of a part of the object tree still while that part is
// out of view, and lets them go on from where they stood. suspendre() pauses every
// running QTimer and every running top-level QAbstractAnimation among the descendants of
// a root (the root included); reprendre() starts each timer again for the time it had
// left (then at its own interval) and resumes each animation, unless its owner stopped,
// restarted or deleted it meanwhile. Timers and animations started while suspended are
// not held. Lives in the UI thread.
class Suspension final {
public:
    Suspension() = default;
    Suspension(const Suspension&) = delete;
    Suspension& operator=(const Suspension&) = delete;

    void suspendre(const QObject* racine);
    void reprendre();
    bool estSuspendue() const { return _suspendue; }

private:
    struct Minuterie {
        QPointer<QTimer> minuterie;
        int restant = 0;
        int intervalle = 0;
    };

    std::vector<Minuterie> _minuteries;
    std::vector<QPointer<QAbstractAnimation>> _animations;
    bool _suspendue = false;
};
