// SPDX-License-Identifier: MIT
#include <converter/program.h>

#include <QCoreApplication>

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("commarea"));
    QCoreApplication::setApplicationVersion(QStringLiteral(COMMAREA_VERSION));
    return converter::run(QCoreApplication::arguments());
}
