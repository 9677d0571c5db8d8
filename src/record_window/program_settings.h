// SPDX-License-Identifier: MIT
#pragma once

#include <QSettings>

// The program's one settings file, named after it: ~/.config/commarea-demo.conf. Every
// window keeps what it remembers there.
QSettings programSettings();
