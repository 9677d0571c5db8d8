// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;
class QWindow;

namespace platform {

// Keeps a window in step with the X server's input focus when a window manager gives the
// window the input focus while a modal box is over it (for a click on the window):
// - Keys the X server then sends the window go to the box, where they are meant, rather
//   than being dropped as input to a window that the box blocks.
// - Once the box has closed, the window manager sees nothing to do when the window asks to
//   be activated again, so no focus change ever reaches the window: typing works, but the
//   focus moves inside the window without any control being told, and assistive technology
//   hears of no focus at all. Whenever the program is left with no active window, this asks
//   the X server where the input focus is and, when it is in the window, makes the window
//   the active one again, as the focus change it missed would have.
// - A window manager may take the focus from the window and give it back, the key typed in
//   between reaching the window while the program counts no window active: a Tab would then
//   move the focus inside the window without any control being told it left. A key the
//   window receives while no window is active makes the window active first.
// Nothing is done on a window system other than X.
class InputFocusFollower : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Follows for the window, as long as the window lives.
    explicit InputFocusFollower(QWidget *window);
    ~InputFocusFollower() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusWindowChanged(QWindow *focusWindow);
    void catchUpWithInputFocus();
    bool mayBecomeActive() const;

    QWidget *m_window;
};

} // namespace platform
