// SPDX-License-Identifier: MIT
#pragma once

#include "converter/record_plan.h"

#include <cstddef>

// How long a JSON line for a record can be: the line that decode would write with every
// text byte escaped and every number at its widest, with a blank after each ':' and ','
// as many writers put there. A longer line cannot be the record's, so it is refused before
// it is held whole.
namespace converter {

std::size_t longestJsonLine(const RecordPlan &plan);

} // namespace converter
