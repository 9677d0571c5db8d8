// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The code pages that --codepage takes, for `commarea codepages`.
namespace converter {

// One line a code page: its short name, which --codepage takes, and the name ICU knows it by;
// for a page of double-byte characters, the language it serves.
std::string codePageList();

} // namespace converter
