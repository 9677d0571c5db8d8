// SPDX-License-Identifier: MIT
#include <call/call_command.h>
#include <converter/program.h>
#include <diff/diff_command.h>
#include <test_suite/test_command.h>

#include <QCoreApplication>

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("commarea"));
    QCoreApplication::setApplicationVersion(QStringLiteral(COMMAREA_VERSION));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == QLatin1StringView("call"))
        return call::run(arguments);
    if (arguments.value(1) == QLatin1StringView("test"))
        return suite::run(arguments);
    if (arguments.value(1) == QLatin1StringView("diff"))
        return diff::run(arguments);
    return converter::run(arguments);
}
