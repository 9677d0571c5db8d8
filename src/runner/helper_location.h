// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Where the helper that runs programs is: COMMAREA_CALL_HELPER when set, else beside the
// running program (the build tree) or in its libexec folder (an installed tree, wherever its
// prefix). Throws CallError when it is in neither.
namespace runner {

QString helperPath();

} // namespace runner
