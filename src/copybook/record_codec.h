#pragma once

#include "copybook/field_codec.h"
#include "copybook/layout.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Whole records: every elementary occurrence in the order of the bytes, with the counts of
// OCCURS DEPENDING ON read from the record as the walk reaches them.
//
//     const copybook::RecordCodec codec(record, copybook::Dialect::gnucobol());
//     std::string value;
//     const int length = codec.forEachField(bytes, [&](const copybook::Occurrence &field) {
//         if (record.items[field.item].isFiller() || field.redefining)
//             return;
//         value.clear();
//         codec.decode(field, bytes, value);
//     });
//
// To write a record, walk a buffer of record.maxLength() bytes and encode each occurrence as
// it is visited: a DEPENDING ON counter comes before its table, so the walk reads the count
// just written. A record too short for a field, or a count outside its table's m..n, is a
// FieldError naming that field.
namespace copybook {

// One elementary occurrence in a record.
struct Occurrence {
    int item; // index in Record::items
    int offset;
    std::span<const int> subscripts; // from 1, outermost first; valid during the visit only
    bool redefining;                 // the item, or a group above it, REDEFINES another
};

class RecordCodec {
public:
    RecordCodec(const Record &record, const Dialect &dialect, const CodecOptions &options = {});

    const Record &record() const { return *m_record; }
    const FieldCodec &field(int item) const { return m_fields[static_cast<size_t>(item)]; }
    Location location(const Occurrence &occurrence) const {
        return {*m_record, occurrence.item, occurrence.offset, occurrence.subscripts};
    }

    // Calls visit(const Occurrence &) for each elementary occurrence; returns the length of the
    // record as its counts make it.
    template <typename Visit> int forEachField(std::string_view bytes, Visit &&visit) const;
    // The record's length as its counts make it (its fixed length when it has no table of
    // variable length).
    int length(std::string_view bytes) const;

    ValueKind decode(const Occurrence &occurrence, std::string_view bytes, std::string &out) const;
    // Returns how many characters became the substitution byte.
    int encode(const Occurrence &occurrence, std::string_view value, char *record) const;

private:
    static constexpr int kMaxDepth = 50; // levels 01-49 nest at most this deep
    struct Walk {
        std::string_view bytes;
        std::array<int, kMaxDepth> subscripts;
        int depth = 0;
        std::vector<int> offsets; // of each item's latest occurrence, for a variable record
    };

    template <typename Visit> int item(int index, int base, Walk &walk, Visit &visit) const;
    template <typename Visit> int table(int index, int base, Walk &walk, Visit &visit) const;
    int count(int table, const Walk &walk) const;
    void requireBytes(const Occurrence &occurrence, std::string_view bytes) const;

    const Record *m_record;
    std::vector<FieldCodec> m_fields;
    std::vector<char> m_variable;   // the item holds a table of variable length
    std::vector<char> m_redefining; // the item or a group above it REDEFINES another
};

// One occurrence as the field view shows it: its value as text, or why it has none.
struct FieldText {
    int item;
    QString name; // "GROUP.TABLE(2).FIELD"
    int offset;
    int length;
    ValueKind kind;
    QString value;
    QString error; // the FieldError's message; empty when the field reads
};

// Every elementary occurrence of the record with its value or its error. A record that ends
// too early, or a count out of range, ends the list with an entry naming that field.
std::vector<FieldText> fieldTexts(const RecordCodec &codec, QByteArrayView bytes);

template <typename Visit>
int RecordCodec::forEachField(std::string_view bytes, Visit &&visit) const {
    Walk walk;
    walk.bytes = bytes;
    if (m_variable.front())
        walk.offsets.assign(m_record->items.size(), 0);
    return item(0, 0, walk, visit);
}

template <typename Visit>
int RecordCodec::item(int index, int base, Walk &walk, Visit &visit) const {
    const Item &entry = m_record->items[static_cast<size_t>(index)];
    if (!walk.offsets.empty())
        walk.offsets[static_cast<size_t>(index)] = base;
    if (entry.children.empty()) {
        const Occurrence occurrence{
            index, base, std::span<const int>(walk.subscripts.data(), size_t(walk.depth)),
            m_redefining[static_cast<size_t>(index)] != 0};
        requireBytes(occurrence, walk.bytes);
        visit(occurrence);
        return entry.length;
    }
    if (!m_variable[static_cast<size_t>(index)]) {
        for (const int child : entry.children)
            table(child, base + m_record->items[static_cast<size_t>(child)].offset - entry.offset,
                  walk, visit);
        return entry.length;
    }
    // A table of variable length moves what follows it; a redefinition starts where the item it
    // redefines started in this record.
    int next = base;
    int end = base;
    for (const int child : entry.children) {
        const int redefined = m_record->items[static_cast<size_t>(child)].redefines;
        const int start = redefined == kNone ? next : walk.offsets[static_cast<size_t>(redefined)];
        const int length = table(child, start, walk, visit);
        if (redefined == kNone)
            next = start + length;
        end = std::max(end, start + length);
    }
    return end - base;
}

template <typename Visit>
int RecordCodec::table(int index, int base, Walk &walk, Visit &visit) const {
    const Item &entry = m_record->items[static_cast<size_t>(index)];
    if (!entry.isTable())
        return item(index, base, walk, visit);
    const int occurrences = entry.dependingOn == kNone ? entry.occursMax : count(index, walk);
    const int depth = walk.depth++;
    int length = 0;
    for (int occurrence = 0; occurrence < occurrences; ++occurrence) {
        walk.subscripts[static_cast<size_t>(depth)] = occurrence + 1;
        length += item(index, base + length, walk, visit);
    }
    walk.depth = depth;
    return length;
}

} // namespace copybook
