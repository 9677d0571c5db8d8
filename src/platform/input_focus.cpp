// SPDX-License-Identifier: MIT
#include "platform/input_focus.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform {

namespace {

// Waits for the X server's answer. The reply is allocated with malloc and is the caller's to free;
// a failed request gives a null reply and so XCB_NONE.
xcb_window_t inputFocus(xcb_connection_t *connection) {
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr),
        &std::free);
    return reply ? reply->focus : XCB_NONE;
}

// Asks windowHandle() rather than QWidget::winId(), which would create a native window. A null
// widget, or one with no window handle, gives XCB_NONE.
xcb_window_t windowId(const QWidget *widget) {
    const QWindow *window = widget ? widget->windowHandle() : nullptr;
    return window ? static_cast<xcb_window_t>(window->winId()) : XCB_NONE;
}

} // namespace

InputFocusFollower::InputFocusFollower(QWidget *window) : QObject(window), m_window(window) {
    if (!qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return;
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &InputFocusFollower::focusWindowChanged);
    qApp->installNativeEventFilter(this);
    qApp->installEventFilter(this);
}

InputFocusFollower::~InputFocusFollower() {
    qApp->removeNativeEventFilter(this);
}

bool InputFocusFollower::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    // The top bit marks an event that a client sent with SendEvent; with it masked off, both kinds
    // compare alike.
    const auto type = event->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    // Key releases share the layout of key presses, so one cast serves both.
    auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
    const QWidget *box = QApplication::activeModalWidget();
    // The event is changed in place and false returned, so Qt goes on to handle the key, now
    // addressed to the box.
    if (box && box->isVisible() && key->event == windowId(m_window))
        key->event = windowId(box);
    return false;
}

bool InputFocusFollower::eventFilter(QObject *watched, QEvent *event) {
    // A key is first offered as a shortcut, then pressed: whichever comes first.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    // This filter sees events of the whole application, so those of other windows are passed over
    // here.
    const auto *widget = qobject_cast<QWidget *>(watched);
    if (widget && widget->window() == m_window && !QApplication::activeWindow() &&
        mayBecomeActive())
        QApplication::setActiveWindow(m_window);
    return false;
}

void InputFocusFollower::focusWindowChanged(QWindow *focusWindow) {
    if (focusWindow)
        return;
    // Once whatever left no window active (a box closing) has run its course.
    QMetaObject::invokeMethod(this, &InputFocusFollower::catchUpWithInputFocus,
                              Qt::QueuedConnection);
}

void InputFocusFollower::catchUpWithInputFocus() {
    // The focus is tested again, since it may have changed while this call was queued.
    // mayBecomeActive() also ensures that the window has an id, so the XCB_NONE of a failed
    // request cannot match below.
    if (QGuiApplication::focusWindow() || !mayBecomeActive())
        return;
    xcb_connection_t *connection =
        qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    if (inputFocus(connection) == windowId(m_window))
        QApplication::setActiveWindow(m_window);
}

bool InputFocusFollower::mayBecomeActive() const {
    return windowId(m_window) != XCB_NONE && m_window->isVisible() &&
           !QApplication::activeModalWidget();
}

} // namespace platform
