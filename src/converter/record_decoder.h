// SPDX-License-Identifier: MIT
#pragma once

#include "converter/chunk.h"
#include "converter/json_program.h"
#include "converter/options.h"
#include "converter/record_plan.h"

#include <copybook/record_walk.h>

#include <string>
#include <string_view>
#include <vector>

// Records to JSON lines or CSV rows. A record that does not decode is left out of the
// output and reported; a view of REDEFINES that does not decode is null (an empty CSV
// field) there, with a line on standard error.
namespace converter {

class RecordDecoder final : public ChunkConverter {
public:
    RecordDecoder(const RecordPlan &plan, OutputFormat format, ErrorPolicy policy);

    void convert(const Chunk &chunk, ChunkResult &result) override;

private:
    template <typename Out> void walkRecord(Out &out);
    template <typename Out> int occurrence(int item, int base, Out &out);
    template <typename Out> int member(int item, int start, Out &out, ViewReads &views);
    template <typename Out> int fillerBytes(int item, int start, Out &out);
    // Notes a watched FILLER that holds other than spaces, for a warning once the record reads.
    void watchFiller(int item, int start);
    void warnOfFillers(std::string &diagnostics);
    template <typename Out> int occurrences(int item, int start, Out &out);
    void reject(ChunkResult &result, std::size_t mark, std::size_t diagnosticsMark,
                const QString &message) const;
    // "FILE: record N at byte OFFSET: " for the record at hand.
    std::string prefix() const;

    const RecordPlan &m_plan;
    OutputFormat m_format;
    ErrorPolicy m_policy;
    const Chunk *m_chunk = nullptr;
    std::int64_t m_recordIndex = 0;
    std::int64_t m_recordOffset = 0;
    bool m_checkLength = false; // a descriptor word gave the record's length
    std::string_view m_bytes;
    copybook::RecordWalk m_walk;
    int m_segment = copybook::kNone; // the view this record's segment field names, once read
    bool m_complete = false;         // the record holds every byte of its layout at its largest
    std::string m_value;
    std::string m_scratch;
    std::optional<JsonProgram> m_program; // for JSON of a record of fixed length
    JsonProgram::ViewFailed m_viewFailed;
    std::string *m_diagnostics = nullptr;
    std::vector<std::pair<int, int>> m_fillers; // item, offset: watched FILLERs not spaces
    std::vector<QString>
        m_failures; // by group: why the first view of its item at hand did not read
};

} // namespace converter
