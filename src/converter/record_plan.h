// SPDX-License-Identifier: MIT
#pragma once

#include "converter/json_text_table.h"
#include "converter/output_buffer.h"

#include <copybook/record_codec.h>

#include <string>
#include <vector>

// What the decoder and the encoder need of a record's layout, worked out once: each
// item's key, which items show, which are views of the same bytes, which hold a table of
// variable length, and the CSV columns each one takes.
namespace converter {

struct PlanItem {
    std::string name;    // UTF-8
    std::string jsonKey; // "\"NAME\":", escaped
    bool hidden = false; // FILLER with no named field under it: takes its bytes, shows nothing
    // A FILLER group, not a table, with named fields under it: they are members of its parent.
    bool transparent = false;
    bool namedField = false; // it, or an item under it, is an elementary item with a name
    // For the item that views redefine: one of the views has a named field, so one must be given.
    bool namedView = false;
    bool view = false;     // REDEFINES another item or is redefined: null where it does not read
    bool variable = false; // its occurrences together vary in length: a table of
                           // variable length is it or is in it
    int columns = 0;       // CSV columns of one occurrence
    int viewBase = copybook::kNone; // for a view: the item that all its views redefine
    bool plainText = false; // text through a code page of 256 characters, no number in its bytes
};

// Which one of the views of REDEFINES each record holds, by the value of a field before them:
// a file of several record types. The other views are left out.
struct Segments {
    int field = copybook::kNone;
    int base = copybook::kNone;                     // the item that the views redefine
    std::vector<std::pair<std::string, int>> views; // a value as decode writes it, its view
};

class RecordPlan {
public:
    RecordPlan(const copybook::Record &record, const copybook::Dialect &dialect,
               const copybook::CodecOptions &options, Segments segments = {});

    const copybook::Record &record() const { return m_codec.record(); }
    const copybook::Item &item(int index) const { return record().items[std::size_t(index)]; }
    const PlanItem &plan(int index) const { return m_items[std::size_t(index)]; }
    const copybook::FieldCodec &field(int index) const { return m_codec.field(index); }
    const copybook::RecordCodec &codec() const { return m_codec; }
    const Segments &segments() const { return m_segments; }
    // Whether the item is one of the views that segments choose among.
    bool isSegment(int item) const {
        return m_segments.base != copybook::kNone && plan(item).viewBase == m_segments.base;
    }
    // The view the record's segment field names, read where the walk found the field; throws
    // RecordError for a value that names none.
    int segmentOf(const copybook::RecordWalk &walk, std::string &scratch) const;
    bool isVariable() const { return m_items.front().variable; }
    // The space character in the records' code page: what FILLER holds in a written record.
    char space() const { return m_space; }
    const copybook::CodePage &codePage() const { return *m_codePage; }
    // A text field's bytes as a JSON string, its padding cut unless blanks are kept.
    void appendJsonText(OutputBuffer &out, const char *field, int length,
                        bool justifiedRight) const {
        const char *begin = field;
        const char *end = field + length;
        if (!m_keepBlanks) {
            if (justifiedRight) {
                while (begin != end && *begin == m_space)
                    ++begin;
            } else {
                while (end != begin && end[-1] == m_space)
                    --end;
            }
        }
        const auto count = std::size_t(end - begin);
        out.reserveMore(count * 8 + 2);
        char *cursor = out.end();
        *cursor++ = '"';
        cursor = m_jsonText.write(reinterpret_cast<const unsigned char *>(begin), count, cursor);
        *cursor++ = '"';
        out.setEnd(cursor);
    }

    // The header row of CSV: every shown elementary occurrence's path below the record,
    // "GROUP.TABLE(2).FIELD", with CRLF.
    std::string csvHeader() const;

private:
    copybook::RecordCodec m_codec;
    std::vector<PlanItem> m_items;
    Segments m_segments;
    const copybook::CodePage *m_codePage;
    char m_space;
    bool m_keepBlanks;
    JsonTextTable m_jsonText;
};

} // namespace converter
