// SPDX-License-Identifier: MIT
#include "diff_line.h"

#include <converter/text_escaping.h>

namespace diff {
namespace {

using copybook::FieldDifference;
using copybook::FieldText;

// A number goes out unquoted as its decoded text, with no conversion that could change its digits
// or scale; a kind that is neither null nor number becomes an escaped JSON string.
void appendValue(std::string &out, const FieldText &field) {
    if (field.kind == copybook::ValueKind::Null)
        out += "null";
    else if (field.kind == copybook::ValueKind::Number)
        out += field.value.toStdString();
    else
        converter::appendJsonString(out, field.value.toStdString());
}

void appendHex(std::string &out, QByteArrayView record, qsizetype offset, qsizetype length) {
    // The offset is clamped first, so that the room left after it cannot be negative and sliced()
    // stays in range. In a 10-byte record, 4 bytes at offset 8 give two bytes of hex, and 4 bytes
    // at offset 12 give an empty string.
    offset = std::min(offset, record.size());
    length = std::min(length, record.size() - offset);
    out += '"';
    out += record.sliced(offset, length).toByteArray().toHex().toUpper().toStdString();
    out += '"';
}

void appendFields(std::string &out, const copybook::RecordComparison &comparison) {
    bool first = true;
    for (const FieldDifference &field : comparison.fields) {
        if (field.bytesOnly)
            continue;
        // The object opens only at the first field with a value to show, so a record that differs
        // in bytes alone gets no "fields" key.
        out += first ? ",\"fields\":{" : ",";
        first = false;
        converter::appendJsonString(out, field.name.toStdString());
        out += ":{";
        if (field.a) {
            out += "\"a\":";
            appendValue(out, *field.a);
        }
        if (field.b) {
            out += field.a ? ",\"b\":" : "\"b\":";
            appendValue(out, *field.b);
        }
        out += '}';
    }
    if (!first)
        out += '}';
}

void appendBytes(std::string &out, const copybook::RecordComparison &comparison, QByteArrayView a,
                 QByteArrayView b) {
    bool first = true;
    for (const FieldDifference &field : comparison.fields) {
        if (!field.bytesOnly)
            continue;
        out += first ? ",\"bytes\":[{" : ",{";
        first = false;
        // The offset printed is A's when A holds the field, else B's; with neither, the difference
        // lies in no field and its own offset and length serve.
        const FieldText *where = field.a ? &*field.a : field.b ? &*field.b : nullptr;
        if (where) {
            out += "\"field\":";
            converter::appendJsonString(out, field.name.toStdString());
            out += ',';
        }
        out += "\"offset\":" + std::to_string(where ? where->offset : field.offset);
        // A field's bytes in each record that holds it; bytes in no field in both.
        const auto side = [&](const char *key, QByteArrayView record,
                              const std::optional<FieldText> &text) {
            if (where && !text)
                return;
            out += key;
            // Each side is cut at its own offset and length, so a field that lies at 20 in A and
            // 24 in B shows the right bytes of both, though only 20 is printed.
            appendHex(out, record, text ? text->offset : field.offset,
                      text ? text->length : field.length);
        };
        side(",\"a\":", a, field.a);
        side(",\"b\":", b, field.b);
        out += '}';
    }
    if (!first)
        out += ']';
}

} // namespace

std::string differenceLine(std::int64_t record, const copybook::RecordComparison &comparison,
                           QByteArrayView a, QByteArrayView b) {
    // Both helpers start what they add with a comma, so the record number has to be written before
    // them. The views must be the records the comparison was made from, as its offsets index into
    // them.
    std::string line = "{\"record\":" + std::to_string(record);
    appendFields(line, comparison);
    appendBytes(line, comparison, a, b);
    line += "}\n";
    return line;
}

// The side is written as it stands, without escaping, so it has to be a plain letter.
std::string onlyLine(std::int64_t record, char side) {
    return "{\"record\":" + std::to_string(record) + ",\"only\":\"" + side + "\"}\n";
}

} // namespace diff
