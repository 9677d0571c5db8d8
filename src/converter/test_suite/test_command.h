// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

// `commarea test`: a suite of CommArea cases through a COBOL program. Returns the exit
// status (0 every case passed, 1 one failed, 2 bad usage, a bad copybook or cases file, or a
// program that cannot be run).
namespace suite {

int run(const QStringList &arguments);

} // namespace suite
