// SPDX-License-Identifier: MIT
#include "field_changes.h"

#include <converter/text_escaping.h>

#include <copybook/record_compare.h>

namespace call {
namespace {

// Compares a record before and after a call through the codec and writes the differing fields as
// one JSON line. Numbers go in as their own text, unquoted, other values as JSON strings, and a
// missing, unreadable or null value as null.
void appendValue(std::string &out, const copybook::FieldText *field) {
    if (!field || !field->error.isEmpty() || field->kind == copybook::ValueKind::Null) {
        out += "null";
    } else if (field->kind == copybook::ValueKind::Number) {
        out += field->value.toStdString();
    } else {
        converter::appendJsonString(out, field->value.toStdString());
    }
}

} // namespace

std::string changesLine(const copybook::RecordCodec &codec, QByteArrayView before,
                        QByteArrayView after) {
    const copybook::RecordComparison comparison = copybook::compareRecords(codec, before, after);
    std::string line = "{";
    for (const copybook::FieldDifference &field : comparison.fields) {
        // A difference in bytes only is left out, so a record whose bytes changed can still give
        // "{}".
        if (field.bytesOnly)
            continue;
        if (line.size() > 1)
            line += ',';
        converter::appendJsonString(line, field.name.toStdString());
        line += ":{\"before\":";
        appendValue(line, field.a ? &*field.a : nullptr);
        line += ",\"after\":";
        appendValue(line, field.b ? &*field.b : nullptr);
        line += '}';
    }
    line += "}\n";
    return line;
}

} // namespace call
