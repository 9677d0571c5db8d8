// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

// The converter's command line, run: the exit status (0 all went well, 1 bad data, 2 bad
// usage or a bad copybook).
namespace converter {

int run(const QStringList &arguments);

} // namespace converter
