// SPDX-License-Identifier: MIT
#pragma once

#include <converter/json_line.h>

#include <string>

// A parsed JSON value written back as JSON text, numbers as they were written.
namespace suite {

void appendJson(const converter::JsonLine &line, const converter::JsonLine::Value &value,
                std::string &out);

} // namespace suite
