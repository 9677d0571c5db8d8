// SPDX-License-Identifier: MIT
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

    // What the walk reads of an item, packed together so that a walk touches little memory.
    struct Node {
        int offset; // of its first occurrence, from the start of the record
        int length; // of one occurrence
        int occurrences;
        int dependingOn;
        int redefines;
        int firstChild; // in m_children
        int childCount;
        bool table;
        bool variable;   // it holds a table of variable length
        bool redefining; // it, or a group above it, REDEFINES another
    };

    template <typename Visit> int item(int index, int base, Walk &walk, Visit &visit) const;
    template <typename Visit> int table(int index, int base, Walk &walk, Visit &visit) const;
    int count(int table, const Walk &walk) const;
    [[noreturn]] void cutShort(const Occurrence &occurrence, std::string_view bytes) const;

    const Record *m_record;
    std::vector<FieldCodec> m_fields;
    std::vector<Node> m_nodes;
    std::vector<int> m_children;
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
    if (m_nodes.front().variable)
        walk.offsets.assign(m_nodes.size(), 0);
    return item(0, 0, walk, visit);
}

template <typename Visit>
int RecordCodec::item(int index, int base, Walk &walk, Visit &visit) const {
    const Node &node = m_nodes[static_cast<size_t>(index)];
    if (!walk.offsets.empty())
        walk.offsets[static_cast<size_t>(index)] = base;
    if (node.childCount == 0) {
        const Occurrence occurrence{
            index, base, std::span<const int>(walk.subscripts.data(), size_t(walk.depth)),
            node.redefining};
        if (base + node.length > static_cast<int>(walk.bytes.size()))
            cutShort(occurrence, walk.bytes);
        visit(occurrence);
        return node.length;
    }
    const int *const children = m_children.data() + node.firstChild;
    if (!node.variable) {
        for (int i = 0; i < node.childCount; ++i)
            table(children[i],
                  base + m_nodes[static_cast<size_t>(children[i])].offset - node.offset, walk,
                  visit);
        return node.length;
    }
    // A table of variable length moves what follows it; a redefinition starts where the item it
    // redefines started in this record.
    int next = base;
    int end = base;
    for (int i = 0; i < node.childCount; ++i) {
        const int redefined = m_nodes[static_cast<size_t>(children[i])].redefines;
        const int start = redefined == kNone ? next : walk.offsets[static_cast<size_t>(redefined)];
        const int length = table(children[i], start, walk, visit);
        if (redefined == kNone)
            next = start + length;
        end = std::max(end, start + length);
    }
    return end - base;
}

template <typename Visit>
int RecordCodec::table(int index, int base, Walk &walk, Visit &visit) const {
    const Node &node = m_nodes[static_cast<size_t>(index)];
    if (!node.table)
        return item(index, base, walk, visit);
    const int occurrences = node.dependingOn == kNone ? node.occurrences : count(index, walk);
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
