#include "shell/identity.h"

#include <QGuiApplication>
#include <QIcon>

void setProgramIdentity() {
    // The window's class is the application name: the desktop entry's StartupWMClass.
    QCoreApplication::setApplicationName(QStringLiteral("commarea-demo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(COMMAREA_VERSION));
    QCoreApplication::setOrganizationDomain(QStringLiteral("example.org"));
}

void setDesktopIdentity() {
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.CommAreaDemo"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.example.CommAreaDemo.png")));
}
