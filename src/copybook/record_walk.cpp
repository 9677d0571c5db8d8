// SPDX-License-Identifier: MIT
#include "copybook/record_walk.h"

#include "copybook/field_codec.h"

namespace copybook {

namespace {

// Which items hold a table of variable length.
std::vector<char> variableItems(const Record &record) {
    std::vector<char> variable(record.items.size(), 0);
    for (const Item &item : record.items)
        if (item.dependingOn != kNone)
            for (int at = item.parent; at != kNone; at = record.items[size_t(at)].parent)
                variable[static_cast<size_t>(at)] = 1;
    return variable;
}

} // namespace

RecordWalk::RecordWalk(const Record &record, std::span<const FieldCodec> fields)
    : m_record(&record), m_fields(fields), m_variable(variableItems(record)),
      m_starts(record.items.size(), 0) {}

RecordWalk::RecordWalk(const Record &record)
    : m_record(&record), m_variable(record.items.size(), 0), m_starts(record.items.size(), 0) {}

void RecordWalk::cutShort(int item, int offset, int length) const {
    // A record of fixed length needs all of its bytes; one of variable length, those up to
    // the end of the item.
    const int needed = m_record->isVariable() ? offset + length : m_record->maxLength();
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
    require(counter, where.offset, codec.length());
    const char *bytes = m_bytes.data() + where.offset;
    const std::int64_t value = codec.decodeInteger(bytes, where);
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
