// SPDX-License-Identifier: MIT
#pragma once

#include "converter/output_buffer.h"
#include "converter/record_plan.h"

#include <copybook/record_walk.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A record of fixed length to a JSON line as a flat list of steps worked out once: the
// keys, brackets and commas between two fields are one literal, and every field's offset is
// known, so that a record is one pass over the list with no walk of the layout.
namespace converter {

class JsonProgram {
public:
    // The program for the record, or nullopt when its length varies or its tables unroll to
    // more steps than are worth holding.
    static std::optional<JsonProgram> compile(const RecordPlan &plan);

    // Appends the record's line; throws copybook::FieldError for a field that does not
    // decode outside a view, with out as it was. A view that does not decode is null, and
    // viewFailed gets its path and the reason.
    using ViewFailed = std::function<void(const QString &view, const QString &reason)>;
    void run(std::string_view record, OutputBuffer &out, const ViewFailed &viewFailed);
    // Each occurrence of a watched FILLER.
    struct Watched {
        int item;
        int offset;
        int length;
    };
    const std::vector<Watched> &watchedFillers() const { return m_watched; }

    // A field as the line gives it: the text before it since the last field, then its value.
    struct LineField {
        std::string_view before;
        int item;
        int offset;
        std::span<const int> subscripts;
    };
    // The fields in the order the line writes them, and the text after the last; false where
    // a view or a kept FILLER makes what the line holds depend on the record's bytes.
    bool fieldsInOrder(std::vector<LineField> &fields, std::string_view &after) const;

private:
    // Packed and Binary numbers take the codec's writer for their usage straight away; a
    // Value, and any of them that does not write quickly, the codec's decode.
    enum class Kind : std::uint8_t { Literal, Text, Packed, Binary, Value, View, Filler };
    // Each step writes its literal (the keys, brackets and commas since the last field),
    // then its field.
    struct Step {
        Kind kind;
        bool justifiedRight = false;
        int literal = 0; // where its literal starts in m_literals
        int literalSize = 0;
        int item = 0;
        int offset = 0; // in the record
        int prefix = 0; // View: the separator and key written before null
        int prefixSize = 0;
        int end = 0;        // View: the index of the step after its last one; Filler: its length
        int base = 0;       // View: the item that it and its fellow views redefine
        int subscripts = 0; // where its subscripts start in m_subscripts
        int depth = 0;      // how many
        const copybook::FieldCodec *codec = nullptr; // Text and numbers
    };

    explicit JsonProgram(const RecordPlan &plan) : m_plan(&plan) {}
    void emitGroup(copybook::RecordWalk &walk, int item, int base);
    void emitMembers(copybook::RecordWalk &walk, int item, int base, bool &first);
    void emitMember(copybook::RecordWalk &walk, int item, int start, bool first);
    void emitOccurrence(copybook::RecordWalk &walk, int item, int base);
    void emitOccurrences(copybook::RecordWalk &walk, int item, int start);
    void literal(std::string_view text);
    void flushLiteral();
    Step &field(Kind kind, int item, int offset, std::span<const int> subscripts);
    // The most bytes a record's steps write without asking for room: each step's literal,
    // and the most its field writes when it takes the quick way.
    std::size_t boundedRoom() const;
    void runSteps(std::size_t from, std::size_t to, OutputBuffer &out,
                  const ViewFailed &viewFailed);
    // The field's value the long way, or its FILLER's bytes, from cursor; returns where the
    // next step writes, with room for m_room bytes again.
    char *decodeValue(const Step &step, char *cursor, OutputBuffer &out);
    char *writeFiller(const Step &step, char *cursor, OutputBuffer &out);
    void runView(ViewReads &views, const Step &step, std::size_t at, OutputBuffer &out,
                 const ViewFailed &viewFailed);
    // Writes the view as null in place of what it wrote from mark, and tells why.
    const QString &viewIsNull(const Step &step, std::size_t mark, OutputBuffer &out,
                              const ViewFailed &viewFailed, const QString &reason);

    const RecordPlan *m_plan;
    std::vector<Step> m_steps;
    std::string m_literals;
    std::vector<int> m_subscripts;
    std::vector<Watched> m_watched;
    std::string_view m_record;
    std::string m_value;
    std::string m_text; // m_value as a JSON string
    // By the view whose steps run (the record's own at 0): why its first view did not read.
    std::vector<QString> m_failures;
    std::size_t m_room = 0; // boundedRoom()
    bool m_tooLarge = false;
    int m_pendingStart = 0; // the literal not yet written by a step
    int m_pendingSize = 0;
};

} // namespace converter
