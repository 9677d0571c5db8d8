// SPDX-License-Identifier: MIT
#include "shell/identity.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>

// Sets the process-wide identity in two steps, before and after the application object is made:
// the names are static settings that need no object, while the icon is a pixmap, which does.
void setProgramIdentity() {
    // The window's class is the application name: the desktop entry's StartupWMClass.
    QCoreApplication::setApplicationName(QStringLiteral("commarea-demo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(COMMAREA_VERSION));
    QCoreApplication::setOrganizationDomain(QStringLiteral("example.org"));
}

void setDesktopIdentity() {
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.CommAreaDemo"));
    // The resource is bare pixels, four bytes each without a header, so it must be stored
    // uncompressed and match COMMAREA_ICON_SIZE squared.
    const QResource pixels(QStringLiteral(":/icons/org.example.CommAreaDemo.rgba"));
    const QImage icon(pixels.data(), COMMAREA_ICON_SIZE, COMMAREA_ICON_SIZE,
                      QImage::Format_RGBA8888);
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}
