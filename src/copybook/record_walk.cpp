// SPDX-License-Identifier: MIT
#include "copybook/record_walk.h"

#include "copybook/field_codec.h"

namespace copybook {

// Flattens a record's item tree into packed nodes, then settles what only a record's bytes can
// tell: how often a table with a counter occurs, and whether the bytes reach far enough. A walk
// visits items in layout order and notes where each one started, and count() relies on those notes
// to find the counter. So a counter has to be visited before its table is counted. Short records
// and counts out of range both end in a FieldError.
RecordShape::RecordShape(const Record &record) : m_nodes(record.items.size()) {
    for (size_t index = 0; index < record.items.size(); ++index) {
        const Item &item = record.items[index];
        // firstChild is the size of m_children before this item's children are appended: after a
        // first item with 3 children, the second gets 3.
        m_nodes[index] = Node{item.offset,
                              item.length,
                              item.occursMax,
                              item.dependingOn,
                              item.redefines,
                              static_cast<int>(m_children.size()),
                              static_cast<int>(item.children.size()),
                              item.isTable(),
                              false};
        m_children.insert(m_children.end(), item.children.begin(), item.children.end());
    }
    // Marks every ancestor of a counted table but not the table itself, since one occurrence of it
    // keeps its length unless it holds another such table.
    for (const Item &item : record.items)
        if (item.dependingOn != kNone)
            for (int at = item.parent; at != kNone; at = record.items[size_t(at)].parent)
                m_nodes[static_cast<size_t>(at)].variable = true;
}

RecordWalk::RecordWalk(const Record &record, const RecordShape &shape,
                       std::span<const FieldCodec> fields)
    : m_record(&record), m_shape(&shape), m_fields(fields),
      m_starts(shape.node(0).variable ? record.items.size() : 0, 0) {}

// m_ownShape is declared before m_shape, so it exists when its address is taken.
RecordWalk::RecordWalk(const Record &record, std::span<const FieldCodec> fields)
    : m_record(&record), m_ownShape(std::in_place, record), m_shape(&*m_ownShape), m_fields(fields),
      m_starts(record.items.size(), 0) {}

// With no codecs, countOf() returns the largest count and never calls count().
RecordWalk::RecordWalk(const Record &record) : RecordWalk(record, {}) {}

void RecordWalk::cutShort(int item, int offset, int length) const {
    // A record of fixed length needs all of its bytes; one of variable length, those up to
    // the end of the item.
    const int needed = m_record->isVariable() ? offset + length : m_record->maxLength();
    // An item may start past the end: with 10 bytes and offset 12, start is 10 and the error shows
    // no bytes.
    const auto start = std::min<size_t>(size_t(offset), m_bytes.size());
    throw FieldError::reading(
        location(item, offset),
        QByteArrayView(m_bytes.data() + start, qsizetype(m_bytes.size() - start)),
        QStringLiteral("the record has %1 of its %2 bytes").arg(m_bytes.size()).arg(needed));
}

int RecordWalk::count(int table) const {
    const Item &entry = m_record->items[static_cast<size_t>(table)];
    const int counter = entry.dependingOn;
    const FieldCodec &codec = m_fields[static_cast<size_t>(counter)];
    // The counter is in no table, so it has no subscript.
    const Location where{*m_record, counter, startOf(counter)};
    // Must come before the decoding, which reads codec.length() bytes from here.
    require(counter, where.offset, codec.length());
    const char *bytes = m_bytes.data() + where.offset;
    const std::int64_t value = codec.decodeInteger(bytes, where);
    // Compared in 64 bits, so the cast below cannot lose digits. For 1 to 5 occurrences, 0 and 6
    // both throw.
    if (value < entry.occursMin || value > entry.occursMax)
        throw FieldError::reading(where, QByteArrayView(bytes, codec.length()),
                                  QStringLiteral("%1 is outside the %2 to %3 occurrences of %4")
                                      .arg(value)
                                      .arg(entry.occursMin)
                                      .arg(entry.occursMax)
                                      .arg(location(table, startOf(table)).name()));
    return static_cast<int>(value);
}

} // namespace copybook
