// SPDX-License-Identifier: MIT
#pragma once

#include "converter/json_text_table.h"
#include "converter/output_buffer.h"

#include <copybook/record_codec.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// What the decoder and the encoder need of a record's layout, worked out once: each
// item's key, which items show, which are views of the same bytes, which hold a table of
// variable length, and the CSV columns each one takes.
namespace converter {

struct PlanItem {
    // Its key, UTF-8: the item's name, told apart where two members of one object share it
    // ("FILLER#2.NAME"); "FILLER#3" for a kept FILLER. No COBOL name holds a '#'.
    std::string name;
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
    // A FILLER of no named field kept as its bytes, all its occurrences as one hexadecimal string.
    bool fillerBytes = false;
    // It, or an item under it, is a named field or a kept FILLER: a view given as it writes.
    bool writesBytes = false;
    // A group whose object may hold kept FILLERs: its own, or a FILLER group's in its place.
    bool keptFillers = false;
    // A FILLER of no named field, outside views, not kept: no key gives its bytes back.
    bool watched = false;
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
    // keepFiller: each FILLER of no named field is a member of its own, its bytes in
    // hexadecimal, rather than left out.
    RecordPlan(const copybook::Record &record, const copybook::Dialect &dialect,
               const copybook::CodecOptions &options, Segments segments = {},
               bool keepFiller = false);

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
        out.reserveMore(jsonTextRoom(length));
        out.setEnd(writeJsonText(out.end(), field, length, justifiedRight));
    }
    // The same at cursor, which has room for jsonTextRoom(length) bytes; returns the end.
    char *writeJsonText(char *cursor, const char *field, int length, bool justifiedRight) const {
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
        *cursor++ = '"';
        cursor = m_jsonText.write(reinterpret_cast<const unsigned char *>(begin),
                                  std::size_t(end - begin), cursor);
        *cursor++ = '"';
        return cursor;
    }
    static std::size_t jsonTextRoom(int length) { return std::size_t(length) * 8 + 2; }

    // True for the first caller to find this watched FILLER's bytes other than spaces, so that
    // a run warns of each once, whatever the threads.
    bool firstFillerWarning(int item) const {
        return !m_fillerWarned[std::size_t(item)].exchange(true, std::memory_order_relaxed);
    }
    bool fillerWarned(int item) const {
        return m_fillerWarned[std::size_t(item)].load(std::memory_order_relaxed);
    }
    // Whether the bytes are all spaces of the code page: what encode gives a FILLER back as.
    bool isSpaces(const char *bytes, int length) const {
        // Words that overlap at the end rather than a byte at a time: a FILLER is checked in
        // every record.
        const auto space = static_cast<unsigned char>(m_space);
        if (length < 4) {
            for (int at = 0; at < length; ++at)
                if (bytes[at] != m_space)
                    return false;
            return true;
        }
        if (length < 8)
            return word<std::uint32_t>(bytes) == 0x01010101U * space &&
                   word<std::uint32_t>(bytes + length - 4) == 0x01010101U * space;
        const std::uint64_t spaces = 0x0101010101010101ULL * space;
        for (int at = 0; at + 8 < length; at += 8)
            if (word<std::uint64_t>(bytes + at) != spaces)
                return false;
        return word<std::uint64_t>(bytes + length - 8) == spaces;
    }

    // The header row of CSV: every shown elementary occurrence's path below the record,
    // "GROUP.TABLE(2).FIELD", with CRLF.
    std::string csvHeader() const;

private:
    template <typename Word> static Word word(const char *bytes) {
        Word value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    void markFields();
    void markShown(const copybook::Dialect &dialect, bool keepFiller);
    void nameMembers();
    void countColumns();

    copybook::RecordCodec m_codec;
    std::vector<PlanItem> m_items;
    std::unique_ptr<std::atomic<bool>[]> m_fillerWarned;
    Segments m_segments;
    const copybook::CodePage *m_codePage;
    char m_space;
    bool m_keepBlanks;
    JsonTextTable m_jsonText;
};

// The views of one item, met in turn among a group's members: a field none of whose views
// reads is a bad record, as a field of no view is.
class ViewReads {
public:
    // The first reason a view does not read is kept in failure, a string of the caller's that
    // no other ViewReads uses at the same time, so that this one costs nothing to make.
    ViewReads(const copybook::Record &record, QString &failure)
        : m_record(&record), m_failure(&failure) {}
    // Before each view of the base's occurrence at offset; a view of another closes the last.
    void meet(int base, int offset) {
        if (base != m_base || offset != m_offset)
            close();
        m_base = base;
        m_offset = offset;
    }
    void read() { m_read = true; }
    void failed(const QString &why) {
        if (!m_failed)
            *m_failure = why;
        m_failed = true;
    }
    // Throws RecordError when the views met, all of one item, none read.
    void close() {
        if (m_base != copybook::kNone && !m_read)
            refuse();
        m_base = copybook::kNone;
        m_read = false;
        m_failed = false;
    }

private:
    [[noreturn]] void refuse() const;

    const copybook::Record *m_record;
    QString *m_failure;
    int m_base = copybook::kNone;
    int m_offset = 0;
    bool m_read = false;
    bool m_failed = false;
};

// The bytes that all the item's occurrences take from start, their counts read by the walk.
int extentOf(const RecordPlan &plan, copybook::RecordWalk &walk, int item, int start);

// Appends the bytes in upper-case hexadecimal, two digits a byte.
void appendHex(std::string &out, const char *bytes, std::size_t count);

} // namespace converter
