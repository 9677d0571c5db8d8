// SPDX-License-Identifier: MIT
#pragma once

#include "converter/options.h"
#include "converter/record_plan.h"

#include <copybook/field_codec.h>
#include <copybook/layout.h>
#include <copybook/reader.h>

// The copybook, record and dialect that the options choose, for every command that codes
// records. Each throws UsageFailure for a choice that cannot be made.
namespace converter {

// The copybook at the path, read in the dialect and source format chosen; its warnings are
// told on standard error.
copybook::Copybook readCopybook(const QString &path, const codec_options::CodecSettings &settings);
// The record that --record names, or the copybook's only one.
const copybook::Record &chooseRecord(const copybook::Copybook &book, const QString &name);
// The same, for a record handed to a program as its CommArea, which must hold a byte at least.
const copybook::Record &chooseCommAreaRecord(const copybook::Copybook &book, const QString &name);
// The dialect of --dialect in the code page of --codepage.
copybook::Dialect dialectOf(const codec_options::CodecSettings &settings);
// The field and views that --segment-field and --segment name, each a path below the record;
// none when they are not given.
Segments segmentsOf(const Options &options, const copybook::Record &record);

} // namespace converter
