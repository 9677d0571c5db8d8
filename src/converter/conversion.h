// SPDX-License-Identifier: MIT
#pragma once

#include "converter/options.h"

#include <copybook/dialect.h>
#include <copybook/reader.h>

// Records to JSON lines or CSV, or JSON lines to records, from the inputs to the output.
namespace converter {

// The exit status: 0 all converted, 1 bad data. Throws Failure for what stops the run.
int convert(const Options &options, const copybook::Copybook &book,
            const copybook::Dialect &dialect);

} // namespace converter
