// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Why a file cannot be read, starting with its path: "nosuch.dat: no such file", or the
// system's reason; empty when it can be.
QString unreadableFile(const QString &path);
