// SPDX-License-Identifier: MIT
#pragma once

#include "inspect/file_guess.h"
#include "inspect/inspect_options.h"

#include <QString>

#include <cstdint>
#include <string_view>

// A copybook held against a file's first bytes: how many of its records the file holds,
// which fields fail in the first of them, and the decode command that reads the file.
namespace inspect {

// The records checked at most.
inline constexpr std::size_t kCheckedRecords = 10;

// Lines of KEY: VALUE, the decode command among them as decodeRefusal takes it. Throws
// converter::UsageFailure for a copybook that does not read.
QString copybookLines(const InspectOptions &options, const FileGuess &guess, std::string_view start,
                      std::int64_t fileSize, const DecodeCheck &decodeRefusal);

} // namespace inspect
