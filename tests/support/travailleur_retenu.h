#pragma once

#include "attendre.h"
#include "noyau/travailleur_base.h"

#include <QSemaphore>
#include <memory>

// A gate on the database worker, opened by the test itself: from construction, the worker
// runs a function of the test's own that waits for ouvrir(), so every read or write handed
// over meanwhile waits behind it (the worker has one thread and takes functions in order).
// A test that checks that something has not arrived yet holds it back this way instead of
// hoping to look first. Opened again on destruction.
class TravailleurRetenu final {
public:
    TravailleurRetenu()
        : _porte(std::make_shared<QSemaphore>()),
          _tache(
              socle::TravailleurBase::instance().executer([porte = _porte] { porte->acquire(); })) {
    }
    ~TravailleurRetenu() { ouvrir(); }
    TravailleurRetenu(const TravailleurRetenu&) = delete;
    TravailleurRetenu& operator=(const TravailleurRetenu&) = delete;

    // Lets the worker go on, and waits until it has left the gate.
    void ouvrir() {
        if (_ouvert)
            return;
        _ouvert = true;
        _porte->release();
        attendre(std::move(_tache));
    }

private:
    std::shared_ptr<QSemaphore> _porte;
    QCoro::Task<void> _tache;
    bool _ouvert = false;
};
