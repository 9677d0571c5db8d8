// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/field_codec.h"
#include "copybook/layout.h"
#include "copybook/record_walk.h"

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
    // Every item's codec, a default one for a group: what a RecordWalk reads counts with.
    std::span<const FieldCodec> fields() const { return m_fields; }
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
    template <typename Visit> int item(int index, int base, RecordWalk &walk, Visit &visit) const;

    const Record *m_record;
    std::vector<FieldCodec> m_fields;
    std::vector<char> m_redefining; // the item, or a group above it, REDEFINES another
    RecordShape m_shape;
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
    RecordWalk walk(*m_record, m_shape, m_fields);
    walk.begin(bytes);
    return item(0, 0, walk, visit);
}

template <typename Visit>
int RecordCodec::item(int index, int base, RecordWalk &walk, Visit &visit) const {
    const RecordShape::Node &node = m_shape.node(index);
    if (node.childCount == 0) {
        walk.require(index, base, node.length);
        visit(Occurrence{index, base, walk.subscripts(),
                         m_redefining[static_cast<size_t>(index)] != 0});
        return node.length;
    }
    return walk.members(index, base, [&](int child, int start) {
        return walk.occurrences(child, start, walk.countOf(child),
                                [&](int, int at) { return item(child, at, walk, visit); });
    });
}

} // namespace copybook
