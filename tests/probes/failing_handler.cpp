// SPDX-License-Identifier: MIT
#include "platform/automation.h"
#include "platform/error_report.h"
#include "probes/report_box_closer.h"

#include <QTimer>

#include <new>
#include <stdexcept>

namespace {

// Raises the exception that the first argument names.
[[noreturn]] void fail(const QString &kind) {
    if (kind == QLatin1String("component"))
        throw automation::Error(QStringLiteral("Handler failed"));
    if (kind == QLatin1String("standard"))
        throw std::out_of_range("Index out of range");
    if (kind == QLatin1String("memory"))
        throw std::bad_alloc();
    throw 42;
}

} // namespace

// A program whose event handler raises an exception.
int main(int argc, char **argv) {
    platform::Application app(argc, argv, QStringLiteral("Form1"));
    const QString kind = QApplication::arguments().value(1);
    closeReportBoxWhenShown(&app);
    QTimer::singleShot(0, &app, [kind] { fail(kind); });
    QApplication::exec();
    return 0;
}
