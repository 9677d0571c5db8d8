// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/record_codec.h"

#include <QByteArrayView>

#include <optional>
#include <vector>

// Two records of one layout compared field by field, through the values the codecs read:
// numbers by value at their picture's scale, text as it decodes. Each elementary occurrence
// is matched by its path, so that records whose counts differ still line up, table entry by
// table entry.
//
//     const copybook::RecordComparison diff = copybook::compareRecords(codec, a, b);
//     for (const copybook::FieldDifference &field : diff.fields)
//         show(field.name, field.a, field.b);
//
// Nothing that differs is hidden: a FILLER, or a field whose values read alike from different
// bytes (a sign nibble C and F), is a difference of bytes only; bytes that differ in no
// compared field are one of no field.
namespace copybook {

struct FieldDifference {
    QString name; // "GROUP.TABLE(2).FIELD"; empty for bytes in no compared field
    // Each record's occurrence; none where the record holds no such occurrence (a count
    // made its table shorter).
    std::optional<FieldText> a;
    std::optional<FieldText> b;
    // The values read alike, or the item is FILLER, whose value is not its own.
    bool bytesOnly = false;
    // For bytes in no compared field: from the first byte that differs to the last.
    int offset = 0;
    int length = 0;
};

struct RecordComparison {
    std::vector<FieldDifference> fields; // in the order of the bytes of a, then b's own
    bool same() const { return fields.empty(); }
};

// The occurrences of each record as fieldTexts reads them, perhaps with some left out (views
// that a record does not hold), compared; the bytes are the records'.
RecordComparison compareFieldTexts(const Record &record, const std::vector<FieldText> &a,
                                   const std::vector<FieldText> &b, QByteArrayView bytesA,
                                   QByteArrayView bytesB);

// Every occurrence of both records compared.
RecordComparison compareRecords(const RecordCodec &codec, QByteArrayView a, QByteArrayView b);

} // namespace copybook
