// SPDX-License-Identifier: MIT
#pragma once

#include "converter/chunk.h"
#include "converter/chunk_reader.h"
#include "converter/json_line.h"
#include "converter/options.h"
#include "converter/ordered_line.h"
#include "converter/record_plan.h"

#include <copybook/record_walk.h>

#include <string>
#include <vector>

// JSON lines, as the decoder writes them, to records: fixed-length, each led by its record
// descriptor word, each led by four bytes of its big-endian length for the blocks of spanned
// records to split (Framing::Vbs), or as long as their length field says.
namespace converter {

class RecordEncoder final : public ChunkConverter {
public:
    // With lengthField, records of Framing::Fixed are as long as the line lays out, and the
    // field must say so.
    RecordEncoder(const RecordPlan &plan, Framing framing, ErrorPolicy policy,
                  const LengthFromField *lengthField = nullptr);

    // A character that the code page lacks is written as its substitution byte, with a line
    // on standard error naming the line and the field.
    void convert(const Chunk &chunk, ChunkResult &result) override;
    // Lines that change a record rather than make one: each line starts from these bytes
    // (of the record's length), and a field or a view that it leaves out keeps them.
    void setBase(std::string base);

private:
    // How the search for an object's members goes: where the next starts, how many were
    // found, and how many keys may be kept FILLERs'.
    struct Members {
        int hint = 0;
        int matched = 0;
        int fillerKeys = 0;
    };

    int encodeLine(const JsonLine::Value &root);
    // Encodes the line into m_record, by its ordered shape where it has it; its record's
    // length, or nullopt with error set.
    std::optional<int> encodeText(std::string_view line, std::size_t readableAfter,
                                  const Chunk &chunk, std::int64_t lineNumber, QString &error);
    // Frames the record just encoded into out, with a line on standard error for each field
    // that took substitutions; false with error set.
    bool finishLine(int length, const Chunk &chunk, std::int64_t lineNumber, ChunkResult &result,
                    QString &error) const;
    // Appends the record of length bytes just encoded, framed; an error, or empty.
    QString appendRecord(std::size_t length, OutputBuffer &out) const;
    // Why the length field of the record just encoded does not give its length, or empty.
    QString lengthRefused(std::size_t length) const;
    int occurrence(int item, int base, const JsonLine::Value &value);
    int field(int item, int base, const JsonLine::Value &value);
    const JsonLine::Value *find(const PlanItem &shown, const JsonLine::Value &object,
                                Members &found) const;
    int member(int child, int start, const JsonLine::Value &object, Members &found);
    // Throws for a key of the object that names no member, or one given twice.
    void checkKeys(int group, const JsonLine::Value &object) const;
    int members(int item, int start, const JsonLine::Value &value);
    int write(int item, int start, const JsonLine::Value &value);
    int writeView(int item, int start, const JsonLine::Value &value);
    int writeFiller(int item, int start, const JsonLine::Value &value);
    // The members of the group's object with that key: its children, and a FILLER group's.
    int membersNamed(int group, std::string_view key) const;
    [[noreturn]] void refuse(int item, const QString &reason) const;
    QString pathOf(int item) const;

    const RecordPlan &m_plan;
    Framing m_framing;
    ErrorPolicy m_policy;
    const LengthFromField *m_lengthField;
    JsonLine m_line;
    std::optional<OrderedLine> m_ordered; // the shape of lines as decode writes them
    std::string m_record;
    std::string m_blank; // a record of spaces in the code page, or the base given
    bool m_partial = false;
    copybook::RecordWalk m_walk;
    int m_segment = copybook::kNone; // the view the line's segment field names, once read
    int m_end = 0;                   // of the last byte written
    std::string m_scratch;
    // By the item that views redefine, in the group at hand: whether a view with a named field
    // was written, the first view written, and the end of the bytes the views wrote.
    std::vector<char> m_viewWritten;
    std::vector<int> m_firstView;
    std::vector<int> m_viewEnd;
    // While a view is written, which bytes of the record it wrote.
    std::string m_marks;
    int m_marking = 0;
    std::string m_earlier; // the bytes earlier views wrote where the next view writes
    std::string m_earlierMarks;
    // The fields of the line at hand that took substitutions, and how many each.
    std::vector<std::pair<QString, int>> m_substitutions;
};

} // namespace converter
