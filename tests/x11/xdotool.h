// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QWidget>

// Real input through the X server: xdotool sends it with the XTEST extension, so Qt reads it
// from its X connection as it reads a keyboard and a mouse, with the focus changes and the
// modality that events posted by QTest skip. Each call returns once xdotool has sent the
// events, before Qt has processed them.
namespace xdotool {

inline bool succeeded(QProcess &process, const QStringList &arguments) {
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

inline bool run(const QStringList &arguments) {
    QProcess process;
    if (!succeeded(process, arguments)) {
        qWarning("xdotool %s failed: %s", qPrintable(arguments.join(u' ')),
                 process.readAllStandardError().constData());
        return false;
    }
    return true;
}

// The window that holds the X input focus, as the server has it now, or 0 for none. Qt may
// count a window as active before the window manager has handed it the input focus, and a
// key sent meanwhile goes to whichever window the server has focused.
inline WId focusedWindow() {
    QProcess process;
    if (!succeeded(process, {QStringLiteral("getwindowfocus"), QStringLiteral("-f")}))
        return 0;
    return process.readAllStandardOutput().trimmed().toULongLong();
}

// Moves the pointer to the middle of the control and clicks the left button, in one run so
// the X server takes the move before the press.
inline bool click(const QWidget *control) {
    const QPoint centre = control->mapToGlobal(control->rect().center());
    return run({QStringLiteral("mousemove"), QString::number(centre.x()),
                QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// Keys as xdotool names them, for instance "Tab" or "ctrl+a".
inline bool key(const QString &keys) {
    return run({QStringLiteral("key"), keys});
}

inline bool type(const QString &text) {
    return run({QStringLiteral("type"), text});
}

} // namespace xdotool
