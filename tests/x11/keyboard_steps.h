// SPDX-License-Identifier: MIT
#pragma once

#include "xdotool.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>

// What a user does with the keyboard alone, as real keys through the X server, each step
// waiting for the state it leads to rather than for a time.
namespace keyboard_steps {

// Generous: the X server, xdotool and Qt all take their turn.
constexpr int kTimeout = 10000;

// Text typed as it is, even where it starts with a minus sign.
inline bool typeText(const QString &text) {
    return xdotool::run({QStringLiteral("type"), QStringLiteral("--"), text});
}

// The modal dialog the window opened, once it has the keyboard.
inline QDialog *activeDialog() {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    return dialog && dialog->isActiveWindow() && xdotool::focusedWindow() != 0 ? dialog : nullptr;
}

// Opens a dialog with what `opening` does and types into it once it has the keyboard, its
// first box first: from a timer, since the dialog runs an event loop of its own while the
// test waits beneath it. "=text" is typed; anything else is a key. True once the dialog has
// closed.
inline bool answerDialog(const std::function<bool()> &opening, const QStringList &keys) {
    bool typed = false;
    bool failed = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!activeDialog())
            return;
        timer.stop();
        for (const QString &key : keys)
            failed = failed || !(key.startsWith(u'=') ? typeText(key.mid(1)) : xdotool::key(key));
        typed = true;
    });
    timer.start(10);
    if (!opening())
        return false;
    return QTest::qWaitFor([&] { return typed && !QApplication::activeModalWidget(); }, kTimeout) &&
           !failed;
}

inline bool answerDialog(const QString &opening, const QStringList &keys) {
    return answerDialog([&] { return xdotool::key(opening); }, keys);
}

// With no window manager nothing gives the window the keyboard back when a dialog or another
// window closes, and a window manager hands it over in its own time: until the X server sends
// the window keys, they go elsewhere.
inline bool activate(QWidget *window) {
    window->activateWindow();
    return QTest::qWaitFor(
        [&] { return window->isActiveWindow() && xdotool::focusedWindow() == window->winId(); },
        kTimeout);
}

// Presses Tab (or the key given, Shift+Tab for one) until the widget has the focus, as a user
// tabs to it; false when it never does within a round of the window's stops.
inline bool tabTo(const QWidget *widget, const QString &key = QStringLiteral("Tab")) {
    constexpr int kMostStops = 12;
    for (int press = 0; press < kMostStops; ++press) {
        const QWidget *before = QApplication::focusWidget();
        if (before == widget)
            return true;
        if (!xdotool::key(key) ||
            !QTest::qWaitFor([&] { return QApplication::focusWidget() != before; }, kTimeout))
            return false;
    }
    return QApplication::focusWidget() == widget;
}

// Keys pressed one after another, as xdotool names them.
inline bool keys(const QStringList &names) {
    for (const QString &name : names)
        if (!xdotool::key(name))
            return false;
    return true;
}

} // namespace keyboard_steps
