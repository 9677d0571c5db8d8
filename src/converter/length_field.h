// SPDX-License-Identifier: MIT
#pragma once

#include "converter/chunk_reader.h"
#include "converter/options.h"
#include "converter/record_plan.h"

#include <optional>

// --record-length-field: the numeric field of a record that gives the record's length.
namespace converter {

// The field the options name in the plan's record, with how to read it; nullopt when they
// name none. Throws UsageFailure for a field that cannot give a length: none of the record,
// not numeric, in a table, or after a table of variable length, where it has no one place.
std::optional<LengthFromField> lengthFieldOf(const Options &options, const RecordPlan &plan);

} // namespace converter
