/*
 * Wraps a top-level QWidget whose events pass through handleMessage() first. open() builds the
 * hidden surface and calls onOpened(), attachContent() fills it and reveal() shows it. It ends in
 * one of two ways: close() deletes the surface at once, while a Close event goes through
 * destroyed(), which defers the deletion. Both call onDestroyed() and detach the surface before it
 * is deleted.
 */
#include "qt_window.h"

#include "geometrie.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QVBoxLayout>

int QtWindow::s_liveWindows = 0;

namespace {

// The window's place inside the available area of the screen at its origin (the screen
// less its panels), in logical pixels.
QRect dansLEcran(const QRect& voulu) {
    const QScreen* ecran = QGuiApplication::screenAt(voulu.topLeft());
    if (ecran == nullptr)
        ecran = QGuiApplication::primaryScreen();
    if (ecran == nullptr)
        return voulu;
    const QRect zone = ecran->availableGeometry();
    // A 1280 by 760 window wanted at (10, 10) in a 1024 by 768 area at (0, 0) becomes 1024 by 760
    // at (0, 8).
    const noyau::Rectangle place =
        noyau::dansLaZone({voulu.x(), voulu.y(), voulu.width(), voulu.height()},
                          {zone.x(), zone.y(), zone.width(), zone.height()});
    return {place.x, place.y, place.largeur, place.hauteur};
}

} // namespace

// The native window: hands every event to its QtWindow before the default handling.
class QtWindow::Surface final : public QWidget {
public:
    explicit Surface(QtWindow* owner) : _owner(owner) {
        // Qt must not delete the surface on close, because QtWindow decides when it goes.
        setAttribute(Qt::WA_DeleteOnClose, false);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }

    void detach() { _owner = nullptr; }

protected:
    bool event(QEvent* event) override {
        if (_owner != nullptr && _owner->handleMessage(event))
            return true;
        return QWidget::event(event);
    }

private:
    QtWindow* _owner;
};

QtWindow::QtWindow() {
    ++s_liveWindows;
}

QtWindow::~QtWindow() {
    --s_liveWindows;
    close();
}

bool QtWindow::open(const QString& title, QPoint origin, QSize size) {
    close();
    auto* surface = new Surface(this);
    surface->setWindowTitle(title);
    surface->setGeometry(dansLEcran(QRect(origin, size)));
    _handle = surface;
    // A false result leaves the hidden surface in place until the next close().
    return onOpened();
}

void QtWindow::close() {
    // Runs while the surface still exists, so that what lives in it can be released first; it also
    // runs when nothing is open, so overrides must accept repeated calls.
    onDestroyed();
    if (_handle != nullptr) {
        auto* surface = static_cast<Surface*>(_handle.get());
        surface->detach();
        delete surface;
    }
    _handle.clear();
    _content.clear();
}

bool QtWindow::reveal() {
    if (_handle == nullptr)
        return false;
    const bool wasVisible = _handle->isVisible();
    _handle->showNormal();
    return wasVisible;
}

void QtWindow::attachContent(QWidget* content) {
    _content = content;
    if (_handle == nullptr || content == nullptr)
        return;
    _handle->layout()->addWidget(content);
    content->show();
    content->setFocus();
}

QRect QtWindow::clientArea() const {
    return _handle != nullptr ? _handle->contentsRect() : QRect();
}

bool QtWindow::handleMessage(QEvent* event) {
    switch (event->type()) {
    case QEvent::Close:
        // Closing destroys the window, as on every desktop: the native window goes after
        // this event, once Qt is done with it.
        event->accept();
        destroyed();
        return true;
    case QEvent::WindowActivate:
        if (_content != nullptr)
            _content->setFocus();
        return false;
    default:
        return false;
    }
}

void QtWindow::destroyed() {
    if (_handle == nullptr)
        return;
    auto* surface = static_cast<Surface*>(_handle.get());
    // Once detached, events caused by hide() or the pending deletion no longer reach
    // handleMessage(), so destroyed() cannot start again from them.
    surface->detach();
    surface->hide();
    surface->deleteLater();
    // The handle is empty before onDestroyed(), so code called from there sees the window as gone.
    _handle.clear();
    onDestroyed();
    if (_quitOnDestroy)
        QCoreApplication::exit(0);
}
