// SPDX-License-Identifier: MIT
#include "record_window/program_settings.h"

#include <QCoreApplication>

// Opens the user's own settings, named after the running application.
QSettings programSettings() {
    return QSettings(QSettings::UserScope, QCoreApplication::applicationName());
}
