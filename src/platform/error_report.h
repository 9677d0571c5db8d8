#pragma once

#include <QApplication>
#include <QString>

namespace platform {

// The platform's error report: writes the message to standard error, shows it in a modal
// box with the given title and an OK button, and ends the program with status 1.
[[noreturn]] void reportFatalError(const QString &title, const QString &message);

// An application whose event handlers may raise automation::Error: the error is caught
// where the event is dispatched, never unwinding through the event loop, and reported.
class Application : public QApplication {
public:
    Application(int &argc, char **argv, QString errorTitle);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    QString m_errorTitle;
};

} // namespace platform
