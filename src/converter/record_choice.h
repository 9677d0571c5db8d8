// SPDX-License-Identifier: MIT
#pragma once

#include "converter/chunk.h"
#include "converter/json_line.h"
#include "converter/options.h"
#include "converter/record_plan.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A file of several record types, each an 01 record of the copybook, told apart by a field
// at the same place in each (a header, details, a trailer): each record, or line, converts
// as its own record's converter converts it.
namespace converter {

struct RecordChoice {
    std::vector<std::unique_ptr<RecordPlan>> plans;
    int field = copybook::kNone; // the field that tells them apart, in the first plan's record
    std::vector<std::pair<std::string, int>> values; // a value as decode writes it, its plan

    // The plan of a record whose field reads as value; throws RecordError for a value that
    // names none.
    int planOf(std::string_view value) const;
};

// Records led by descriptor words, to JSON lines.
class RecordChoiceDecoder final : public ChunkConverter {
public:
    RecordChoiceDecoder(const RecordChoice &choice, ErrorPolicy policy);
    void convert(const Chunk &chunk, ChunkResult &result) override;

private:
    int choose(std::string_view record, std::string &scratch) const;

    const RecordChoice &m_choice;
    ErrorPolicy m_policy;
    std::vector<std::unique_ptr<ChunkConverter>> m_converters; // one a plan
};

// JSON lines to records led by descriptor words, each at its own record's length; records
// is the records' converter's framing, Rdw or Vbs.
class RecordChoiceEncoder final : public ChunkConverter {
public:
    RecordChoiceEncoder(const RecordChoice &choice, Framing records, ErrorPolicy policy);
    void convert(const Chunk &chunk, ChunkResult &result) override;

private:
    int choose(const JsonLine::Value &root) const;

    const RecordChoice &m_choice;
    ErrorPolicy m_policy;
    JsonLine m_line;
    std::vector<std::unique_ptr<ChunkConverter>> m_converters;
};

} // namespace converter
