// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One line of JSON lines, parsed as RFC 8259 says by simdjson's On-Demand parser. Numbers
// keep the text they were written with, so that a value of eighteen digits reaches the
// record exactly. A line that is not JSON is explained by its first fault.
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

    JsonLine();
    ~JsonLine();

    // Bytes after a line that the parser may read, whatever they hold, for it to read the
    // line where it is rather than a copy.
    static constexpr std::size_t kReadAhead = 64;

    // Parses a whole line; false with a message and the column (from 1) where it went wrong.
    // readableAfter: how many bytes after the line may be read.
    bool parse(std::string_view line, std::size_t readableAfter = 0);
    const std::string &error() const { return m_error; }
    int errorColumn() const { return m_errorColumn; }

    const Value &root() const { return m_values.front(); }
    const Value &element(const Value &array, int index) const {
        return m_values[std::size_t(m_children[std::size_t(array.first + index)])];
    }
    const Value &memberKey(const Value &object, int index) const {
        return m_values[std::size_t(m_children[std::size_t(object.first + 2 * index)])];
    }
    const Value &memberValue(const Value &object, int index) const {
        return m_values[std::size_t(m_children[std::size_t(object.first + 2 * index + 1)])];
    }

private:
    struct Parser;
    bool fail(std::string_view line);

    std::unique_ptr<Parser> m_parser;
    std::vector<Value> m_values;
    std::vector<int> m_children;
    std::vector<int> m_pending;
    std::string m_error;
    int m_errorColumn = 0;
};

} // namespace converter
