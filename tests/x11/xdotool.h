#pragma once

#include <QProcess>
#include <QWidget>

// Real input through the X server: xdotool sends it with the XTEST extension, so Qt reads it
// from its X connection as it reads a keyboard and a mouse, with the focus changes and the
// modality that events posted by QTest skip. Each call returns once xdotool has sent the
// events, before Qt has processed them.
namespace xdotool {

inline bool run(const QStringList &arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning("xdotool %s failed: %s", qPrintable(arguments.join(u' ')),
                 process.readAllStandardError().constData());
        return false;
    }
    return true;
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
