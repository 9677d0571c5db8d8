// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QString>

namespace platform {

// The platform's error report: writes the message to standard error, shows it in a modal
// box with the given title and an OK button, and ends the program with status 1.
[[noreturn]] void reportFatalError(const QString &title, const QString &message);

// The message of the exception being handled; call only inside a catch block. A component's
// error gives its own message, any other standard exception its what(), anything else a
// plain statement that the error is of no known kind.
QString currentExceptionMessage();

// An application whose event handlers may raise any exception: it is caught where the event
// is dispatched, never unwinding through the event loop, and reported.
class Application : public QApplication {
public:
    Application(int &argc, char **argv, QString errorTitle);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    QString m_errorTitle;
};

} // namespace platform
