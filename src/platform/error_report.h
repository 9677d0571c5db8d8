// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QString>

#include <functional>

namespace platform {

// The platform's error report: writes the message to standard error, shows it in a modal
// box with the given title and an OK button, and ends the program with status 1.
[[noreturn]] void reportFatalError(const QString &title, const QString &message);

// The message of the exception being handled; call only inside a catch block. A component's
// error gives its own message, any other standard exception its what(), anything else a
// plain statement that the error is of no known kind.
QString currentExceptionMessage();

// Runs one handler of a window event. Should it raise an exception, the failure is reported
// right there, by default with the error report above, so that no exception unwinds through
// the signal and slot code that ran the handler.
void runHandler(const QString &errorTitle, const std::function<void()> &handler);

// What runHandler does with a failure's message instead of the error report, for a test
// that drives the window in its own process and goes on; an empty one brings the report back.
void setHandlerFailureReport(std::function<void(const QString &message)> report);

// An application whose event handlers may raise any exception: one that no handler caught is
// caught where the event is dispatched, never unwinding through the event loop, and reported.
class Application : public QApplication {
public:
    Application(int &argc, char **argv, QString errorTitle);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    QString m_errorTitle;
};

} // namespace platform
