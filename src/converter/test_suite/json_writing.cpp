// SPDX-License-Identifier: MIT
#include "json_writing.h"

#include <converter/text_escaping.h>

namespace suite {

using Type = converter::JsonLine::Type;

// Appends to what out already holds and calls itself for the elements of arrays and the members of
// objects, in their order. The children are reached through line, so it must be the line that
// value came from. Strings and keys are escaped again on the way out, and an empty array or object
// gives [] or {}.
void appendJson(const converter::JsonLine &line, const converter::JsonLine::Value &value,
                std::string &out) {
    switch (value.type) {
    case Type::Null:
        out += "null";
        return;
    case Type::Boolean:
        out += value.boolean ? "true" : "false";
        return;
    case Type::Number:
        // The text is copied and not converted, so 1.50 stays 1.50 and long numbers lose no
        // digits.
        out += value.text;
        return;
    case Type::String:
        converter::appendJsonString(out, value.text);
        return;
    case Type::Array:
        out += '[';
        for (int i = 0; i < value.count; ++i) {
            if (i > 0)
                out += ',';
            appendJson(line, line.element(value, i), out);
        }
        out += ']';
        return;
    case Type::Object:
        out += '{';
        for (int i = 0; i < value.count; ++i) {
            if (i > 0)
                out += ',';
            converter::appendJsonString(out, line.memberKey(value, i).text);
            out += ':';
            appendJson(line, line.memberValue(value, i), out);
        }
        out += '}';
        return;
    }
}

} // namespace suite
