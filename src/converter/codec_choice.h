// SPDX-License-Identifier: MIT
#pragma once

#include "converter/options.h"
#include "converter/record_plan.h"

#include <copybook/field_codec.h>
#include <copybook/layout.h>
#include <copybook/reader.h>

// The record and the dialect that the options choose, for every command that codes records.
namespace converter {

// The record that --record names, or the copybook's only one; throws UsageFailure.
const copybook::Record &chooseRecord(const copybook::Copybook &book, const QString &name);
// The dialect of --dialect in the code page of --codepage; throws UsageFailure.
copybook::Dialect dialectOf(const Options &options);
// The field and views that --segment-field and --segment name, each a path below the record;
// none when they are not given. Throws UsageFailure.
Segments segmentsOf(const Options &options, const copybook::Record &record);

} // namespace converter
