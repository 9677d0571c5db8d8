// SPDX-License-Identifier: MIT
#include "field_view/program_settings.h"

#include <QCoreApplication>

QSettings programSettings() {
    return QSettings(QSettings::UserScope, QCoreApplication::applicationName());
}
