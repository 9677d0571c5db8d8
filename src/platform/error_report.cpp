// SPDX-License-Identifier: MIT
#include "platform/error_report.h"

#include "platform/automation.h"

#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace platform {

void reportFatalError(const QString &title, const QString &message) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    // Flushed before the box opens, so the message is out while the box waits, and because
    // std::_Exit need not flush C streams.
    std::fflush(stderr);
    QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok);
    box.exec();
    // End at once: no handler may go on after a failed one, and no destructor runs
    // against the half-updated state it left.
    std::_Exit(EXIT_FAILURE);
}

QString currentExceptionMessage() {
    try {
        // Rethrows the exception in flight so that the clauses below can sort it by type; with
        // none being handled, this would call std::terminate.
        throw;
    } catch (const automation::Error &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

namespace {

std::function<void(const QString &)> handlerFailureReport;

} // namespace

void runHandler(const QString &errorTitle, const std::function<void()> &handler) {
    try {
        handler();
    } catch (...) {
        const QString message = currentExceptionMessage();
        // reportFatalError never returns, so the call after it runs only with a report set; an
        // empty std::function would throw there.
        if (!handlerFailureReport)
            reportFatalError(errorTitle, message);
        handlerFailureReport(message);
    }
}

void setHandlerFailureReport(std::function<void(const QString &message)> report) {
    handlerFailureReport = std::move(report);
}

// QApplication keeps the reference to argc and the argv pointer, so both must stay valid as long
// as the application exists.
Application::Application(int &argc, char **argv, QString errorTitle)
    : QApplication(argc, argv), m_errorTitle(std::move(errorTitle)) {}

bool Application::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportFatalError(m_errorTitle, currentExceptionMessage());
    }
}

} // namespace platform
