// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

// The converter's command line, run by the command it names: the exit status (0 all went
// well, 1 bad data, 2 bad usage or a bad copybook; a command may give its own meanings).
namespace commands {

int run(const QStringList &arguments);

} // namespace commands
