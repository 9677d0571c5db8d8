// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One line of JSON lines, parsed as RFC 8259 says. Numbers keep the text they were
// written with, so that a value of eighteen digits reaches the record exactly.
namespace converter {

class JsonLine {
public:
    enum class Type : std::uint8_t { Null, Boolean, Number, String, Array, Object };

    struct Value {
        Type type = Type::Null;
        bool boolean = false;
        // Number: its text as written. String: the decoded UTF-8. Both point into the line
        // or into this object's own storage.
        std::string_view text;
        // Array: its elements. Object: its members, each a key then a value.
        int first = 0;
        int count = 0;
    };

    // Parses a whole line; false with a message and the column (from 1) where it went wrong.
    bool parse(std::string_view line);
    const std::string &error() const { return m_error; }
    int errorColumn() const { return m_errorColumn; }

    const Value &root() const { return m_values.front(); }
    const Value &element(const Value &array, int index) const {
        return m_values[m_children[array.first + index]];
    }
    const Value &memberKey(const Value &object, int index) const {
        return m_values[m_children[object.first + 2 * index]];
    }
    const Value &memberValue(const Value &object, int index) const {
        return m_values[m_children[object.first + 2 * index + 1]];
    }

private:
    int parseValue(int depth);
    bool parseString(std::string_view &text);
    bool parseNumber(std::string_view &text);
    bool parseHex4(unsigned &unit);
    void skipBlanks();
    bool fail(const char *message);

    std::string_view m_line;
    std::size_t m_pos = 0;
    std::vector<Value> m_values;
    std::vector<int> m_children;
    std::vector<int> m_pending;
    // Decoded strings that held escapes; reserved to the line's length, which no decoded
    // string exceeds, so that views into it stay valid.
    std::string m_strings;
    std::string m_error;
    int m_errorColumn = 0;
};

} // namespace converter
