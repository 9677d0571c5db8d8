// SPDX-License-Identifier: MIT
#pragma once

#include <QSettings>
#include <QTemporaryDir>

// Settings that the test alone reads and writes, in a folder of its own that goes with it, so
// that where a window was left in one run, or by another program, places no window in the next.
class OwnSettings {
public:
    OwnSettings() {
        if (!m_folder.isValid())
            qFatal("no folder for the test's settings");
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, m_folder.path());
    }

private:
    QTemporaryDir m_folder;
};
