// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

// `commarea inspect FILE [COPYBOOK]`: what a file of records most likely is.
namespace inspect {

// The arguments as main has them: the program, "inspect", then the rest. Returns the exit
// status: 0 when the framing is told, 1 when it is not, 2 for bad usage or an unreadable file.
int run(const QStringList &arguments);

} // namespace inspect
