// SPDX-License-Identifier: MIT
#include "shell/display_failure.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt's fatal message when no window-system plugin could start.
bool isPlatformFailure(const QString &text) {
    // Matches part of Qt's English wording. A fatal message worded otherwise takes the ordinary
    // fatal path in handle().
    return text.contains(QLatin1String("no Qt platform plugin could be initialized"));
}

bool isPlatformMessage(const QByteArray &category) {
    return category.startsWith("qt.qpa");
}

} // namespace

// Qt's own reason comes first among its window-system messages ("could not connect to
// display :5"), but says nothing useful when no display is set at all.
QString DisplayFailureReport::reason() {
    const std::lock_guard lock(s_heldLock);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    for (const HeldMessage &held : std::as_const(s_held)) {
        if (isPlatformMessage(held.category))
            return held.text;
    }
    return QStringLiteral("the window system did not start");
}

DisplayFailureReport::DisplayFailureReport() {
    // The state is static, so one report may be alive at a time: a second would record handle() as
    // the previous handler and forward messages to itself.
    s_previous = qInstallMessageHandler(&DisplayFailureReport::handle);
}

DisplayFailureReport::~DisplayFailureReport() {
    // Restored before the held messages are written; in the other order, one arriving in between
    // would be held and left unwritten.
    qInstallMessageHandler(s_previous);
    writeHeld();
}

void DisplayFailureReport::writeHeld() {
    const std::lock_guard lock(s_heldLock);
    for (const HeldMessage &held : std::as_const(s_held)) {
        const QMessageLogContext context(held.file.constData(), held.line,
                                         held.function.constData(), held.category.constData());
        s_previous(held.type, context, held.text);
    }
    s_held.clear();
}

void DisplayFailureReport::handle(QtMsgType type, const QMessageLogContext &context,
                                  const QString &text) {
    if (type == QtFatalMsg && isPlatformFailure(text)) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n",
                     qUtf8Printable(QCoreApplication::applicationName()), qUtf8Printable(reason()));
        // _Exit runs no destructors and need not flush streams, so the line is pushed out first.
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    // Qt aborts after a fatal message, so the held ones are written now, ahead of it.
    if (type == QtFatalMsg) {
        writeHeld();
        s_previous(type, context, text);
        return;
    }
    // Locked only here: reason() and writeHeld(), called above, take the same mutex, which is not
    // recursive.
    const std::lock_guard lock(s_heldLock);
    s_held.append({type, context.file, context.line, context.function, context.category, text});
}
