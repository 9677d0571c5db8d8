// SPDX-License-Identifier: MIT
#pragma once

#include <copybook/layout.h>

#include <string>

// The layout of a record for people (one line an item) and for programs (a JSON array).
namespace converter {

// Level, name indented by depth, offset, length, picture and usage, occurs, redefines.
std::string layoutText(const copybook::Record &record);

// One object an item, the record's own included, appended to a JSON array's text (without
// its brackets; items after the first in out are separated by commas).
void appendLayoutJson(const copybook::Record &record, std::string &out);

} // namespace converter
