// SPDX-License-Identifier: MIT
#include <commands/command_table.h>

#include <QCoreApplication>

// Passes the command line to commands::run, whose result becomes the exit status; arguments()
// needs the application object built first.
int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("commarea"));
    QCoreApplication::setApplicationVersion(QStringLiteral(COMMAREA_VERSION));
    return commands::run(QCoreApplication::arguments());
}
