// SPDX-License-Identifier: MIT
#pragma once

#include "converter/record_plan.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A line whose keys come in the order decode writes them, with no blank between its tokens
// and plain values, written into its record without a parse: the keys and punctuation are
// matched as one text, each value is read where it lies. Any other line is left to the
// general parse, which also gives every fault its message.
namespace converter {

class OrderedLine {
public:
    // The shape of the record's lines, or nullopt when its length varies or a view or a kept
    // FILLER makes the shape depend on the record's bytes.
    static std::optional<OrderedLine> compile(const RecordPlan &plan);

    // Writes the line's fields into record, true when the line is of the shape and every
    // value encodes with no substitution; false otherwise, with record partly written.
    bool encode(std::string_view line, char *record) const;

private:
    struct Field {
        int before = 0; // where the text before it starts in m_text
        int beforeSize = 0;
        int item = 0;
        int offset = 0;
        bool number = false;
        int subscripts = 0; // where its subscripts start in m_subscripts
        int depth = 0;
    };

    explicit OrderedLine(const RecordPlan &plan) : m_plan(&plan) {}
    bool encodeValue(const Field &field, std::string_view value, char *record) const;

    const RecordPlan *m_plan;
    std::vector<Field> m_fields;
    std::string m_text;
    std::string_view m_after; // into m_text
    std::vector<int> m_subscripts;
};

} // namespace converter
