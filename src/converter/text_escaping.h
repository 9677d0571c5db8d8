// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// Appending values to an output buffer as JSON (RFC 8259) and CSV (RFC 4180) want them.
// The input is UTF-8; bytes above 0x7F pass through unchanged.
namespace converter {

// A JSON string literal, quotes included: '"' and '\' escaped, control characters as \n,
// \t, ... or \u00XX.
void appendJsonString(std::string &out, std::string_view utf8);

// A CSV field: quoted, with its quotes doubled, when it holds a comma, a quote, CR or LF.
void appendCsvField(std::string &out, std::string_view utf8);

} // namespace converter
