// SPDX-License-Identifier: MIT
#include "record_window/record_pair.h"

#include "copybook/record_compare.h"

#include <QHash>

#include <utility>

namespace {

using Key = std::pair<int, QString>; // item and path: two FILLERs of one group share a path

// A missing record yields an empty list, so RecordPair::of then lists the other record's fields
// alone, with nothing on this side.
std::vector<FieldReading> elementaryFields(const FieldLayout &layout,
                                           const std::optional<QByteArray> &record) {
    std::vector<FieldReading> fields;
    if (!record)
        return fields;
    for (FieldReading &reading : layout.read(*record))
        if (!reading.isGroup)
            fields.push_back(std::move(reading));
    return fields;
}

// The reading as the codec read it: a text's value shows in quotes, a number's as it is.
copybook::FieldText textOf(const FieldReading &reading) {
    // A bad reading becomes Null whatever its value and text hold, so this test has to come first;
    // the comparison of value with text then tells a number from quoted text.
    const copybook::ValueKind kind = reading.isBad()                 ? copybook::ValueKind::Null
                                     : reading.value == reading.text ? copybook::ValueKind::Number
                                                                     : copybook::ValueKind::Text;
    return {reading.item, reading.field, reading.offset, reading.length,
            kind,         reading.text,  reading.error};
}

std::vector<copybook::FieldText> textsOf(const std::vector<FieldReading> &readings) {
    std::vector<copybook::FieldText> texts;
    texts.reserve(readings.size());
    for (const FieldReading &reading : readings)
        texts.push_back(textOf(reading));
    return texts;
}

} // namespace

RecordPair RecordPair::of(const FieldLayout &layout, const std::optional<QByteArray> &a,
                          const std::optional<QByteArray> &b) {
    RecordPair pair;
    pair.m_a = a;
    pair.m_b = b;
    const std::vector<FieldReading> fieldsA = elementaryFields(layout, a);
    const std::vector<FieldReading> fieldsB = elementaryFields(layout, b);
    // Holds row numbers rather than pointers, because m_fields goes on growing and may move its
    // elements.
    QHash<Key, std::size_t> rowOf;
    for (const FieldReading &reading : fieldsA) {
        rowOf.insert({reading.item, reading.field}, pair.m_fields.size());
        pair.m_fields.push_back({reading.field, reading, std::nullopt});
    }
    // B's fields join the row A made for the same key, and those A lacks go after all of A's rows.
    // With keys 3 and 4 in A, and 3 and 5 in B, the rows are 3 (both), 4 (A alone), 5 (B alone).
    for (const FieldReading &reading : fieldsB) {
        if (const auto row = rowOf.constFind({reading.item, reading.field}); row != rowOf.cend()) {
            pair.m_fields[*row].b = reading;
            continue;
        }
        rowOf.insert({reading.item, reading.field}, pair.m_fields.size());
        pair.m_fields.push_back({reading.field, std::nullopt, reading});
    }
    // Without both records and a parsed layout there is nothing to compare: the rows stay, each
    // with differs false, and m_differing stays 0.
    if (!a || !b || !layout.record())
        return pair;
    const copybook::RecordComparison comparison =
        copybook::compareFieldTexts(*layout.record(), textsOf(fieldsA), textsOf(fieldsB), *a, *b);
    for (const copybook::FieldDifference &difference : comparison.fields) {
        // A difference may carry a reading from one side only, and either will do for the item
        // number that completes the key. With neither there is no key, and the lookup below ends
        // at cend().
        const copybook::FieldText *either = difference.a   ? &*difference.a
                                            : difference.b ? &*difference.b
                                                           : nullptr;
        const auto row = either ? rowOf.constFind({either->item, difference.name}) : rowOf.cend();
        // No row stands for this difference, so it gets one at the end, with no name and no
        // readings, and its place is told by offset and length alone.
        if (row == rowOf.cend()) {
            Field bytes;
            bytes.differs = true;
            bytes.bytesOnly = true;
            bytes.offset = difference.offset;
            bytes.length = difference.length;
            pair.m_fields.push_back(std::move(bytes));
        } else {
            pair.m_fields[*row].differs = true;
            pair.m_fields[*row].bytesOnly = difference.bytesOnly;
        }
        // Counted once per difference, for rows of bare bytes as well as for fields.
        ++pair.m_differing;
    }
    return pair;
}

int RecordPair::nextDifference(int row) const {
    // Starts past the given row and does not wrap round: with rows 1 and 4 differing, 1 leads to 4
    // and 4 leads to -1. The lower bound of 0 keeps a row below -1 from indexing before the
    // vector.
    for (int at = std::max(row + 1, 0); at < int(m_fields.size()); ++at)
        if (m_fields[std::size_t(at)].differs)
            return at;
    return -1;
}

int RecordPair::previousDifference(int row) const {
    // A row past the end is brought back to the row count first, so the search starts at the last
    // row; from row 0 the loop does not run and the answer is -1.
    for (int at = std::min(row, int(m_fields.size())) - 1; at >= 0; --at)
        if (m_fields[std::size_t(at)].differs)
            return at;
    return -1;
}
