// SPDX-License-Identifier: MIT
#pragma once

#include "inspect/framing_guess.h"

#include <string>
#include <string_view>
#include <vector>

// The first records of a file's first bytes as a framing reads them: fixed slices, records
// after their descriptor words, the records of blocks, spanned segments joined.
namespace inspect {

// At most count records; a fixed framing (or none) cuts recordLength bytes each.
std::vector<std::string> firstRecords(std::string_view start, const FramingGuess &framing,
                                      int recordLength, std::size_t count);

} // namespace inspect
