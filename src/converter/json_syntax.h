// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

// Why a line is not JSON, as RFC 8259 says, and where: the first fault in reading order,
// with the column (from 1) of the character that shows it. A line that parses has none.
namespace converter {

struct JsonFault {
    const char *message = nullptr; // nullptr: the line is JSON
    int column = 0;
    explicit operator bool() const { return message != nullptr; }
};

// Deeper than any record nests (49 levels, each a table too), shallow enough for the stack.
inline constexpr int kMaxJsonDepth = 200;

JsonFault findJsonFault(std::string_view line);

// How many characters at the start of text are a number; a fault, its column counted from
// text's start, when they begin one but break its grammar.
std::size_t scanNumber(std::string_view text, JsonFault &fault);

} // namespace converter
