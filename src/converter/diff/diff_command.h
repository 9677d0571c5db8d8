// SPDX-License-Identifier: MIT
#pragma once

#include "diff/diff_options.h"

// `commarea diff`: two files of a copybook's records compared record for record, field by
// field. Returns the exit status: 0 the same, 1 they differ, 2 anything that stops the
// comparison (a bad copybook, a file that cannot be read, a bad record).
namespace diff {

int run(const DiffOptions &options);

} // namespace diff
