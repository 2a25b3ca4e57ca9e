#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QEvent;

// The runner's top-level window on Qt: a hidden native window that is shown on demand,
// holds one content widget filling its client area, and tells its owner when it has
// been opened and when it is gone. Derived classes see every event of the window first.
class QtWindow {
public:
    QtWindow();
    virtual ~QtWindow();

    QtWindow(const QtWindow&) = delete;
    QtWindow& operator=(const QtWindow&) = delete;

    // Makes the native window, hidden; origin and size are in logical pixels (Qt applies
    // the monitor's scale itself), kept inside the available area of the screen at the
    // origin (smaller where it would not fit). Answers what onOpened answers.
    bool open(const QString& title, QPoint origin, QSize size);
    // Destroys the native window, if any.
    void close();
    // Shows the window in its normal state; answers whether it was visible before.
    bool reveal();
    // The content fills the client area and gets the keyboard focus.
    void attachContent(QWidget* content);
    void setQuitOnDestroy(bool quitOnDestroy) { _quitOnDestroy = quitOnDestroy; }
    QRect clientArea() const;
    QWidget* handle() const { return _handle; }

    static int liveWindows() { return s_liveWindows; }

protected:
    // Answers true when the event was handled; the base handles closing (the window is
    // destroyed), resizing (the content follows the layout) and activation (focus).
    virtual bool handleMessage(QEvent* event);
    virtual bool onOpened() { return true; }
    virtual void onDestroyed() {}

private:
    class Surface;
    friend class Surface;

    void destroyed();

    bool _quitOnDestroy = false;
    QPointer<QWidget> _handle;
    QPointer<QWidget> _content;
    static int s_liveWindows;
};
