// SPDX-License-Identifier: MIT
#include "record_window/record_search.h"

#include <cstring>

namespace {

// Bytes leaves the switch and takes the final return, which also gives the function a value on
// every path.
FieldCondition::Op opOf(FindQuery::Kind kind) {
    switch (kind) {
    case FindQuery::Kind::Text:
        return FieldCondition::Op::Contains;
    case FindQuery::Kind::Number:
        return FieldCondition::Op::Equal;
    case FindQuery::Kind::Bytes:
        break;
    }
    return FieldCondition::Op::HasBytes;
}

} // namespace

// Builds a search of up to two parts: m_bytes, looked for in the raw record, and m_fields,
// conditions of which one must pass. Text fills both, a number or a named field's bytes fill
// m_fields alone, and bytes with no field named fill m_bytes alone. On failure *error says why.
std::optional<RecordSearch> RecordSearch::make(std::shared_ptr<const FieldLayout> layout,
                                               const FindQuery &query, QString *error) {
    if (!layout->record()) {
        *error = QStringLiteral("there is no layout to find in");
        return std::nullopt;
    }
    if (query.value.isEmpty()) {
        *error = QStringLiteral("type what to find");
        return std::nullopt;
    }
    RecordSearch search;
    search.m_query = query;
    const FieldCondition::Op op = opOf(query.kind);
    const bool numeric = query.kind == FindQuery::Kind::Number;
    std::vector<FieldReading> fields;
    if (!query.field.isEmpty()) {
        const std::optional<FieldReading> field =
            FieldCondition::field(*layout, query.field, error);
        if (!field)
            return std::nullopt;
        fields.push_back(*field);
    } else if (query.kind == FindQuery::Kind::Bytes) {
        // Bytes are looked for in the whole record, across its fields.
        const std::optional<QByteArray> bytes = FieldCondition::hexBytes(query.value, error);
        if (!bytes)
            return std::nullopt;
        search.m_bytes = *bytes;
    } else {
        // Groups and FILLER are left out when no field is named; a FILLER can still be searched by
        // naming it.
        for (const FieldReading &field : layout->occurrences())
            if (!field.isGroup && !layout->record()->items[size_t(field.item)].isFiller())
                fields.push_back(field);
    }
    QString why;
    for (const FieldReading &field : fields) {
        // A field that cannot take the value is passed over rather than ending the search; its
        // reason in why is used only if nothing at all is left to search.
        std::optional<FieldCondition> condition =
            FieldCondition::make(layout, field, op, query.value, &why);
        // In every field, only those of the kind looked for.
        if (condition && (!query.field.isEmpty() || condition->isNumeric() == numeric))
            search.m_fields.push_back(std::move(*condition));
    }
    if (search.m_fields.empty() && search.m_bytes.isEmpty()) {
        *error = !why.isEmpty() ? why
                 : numeric      ? QStringLiteral("the record has no numeric field")
                                : QStringLiteral("the record has no text field");
        return std::nullopt;
    }
    // Text in any field is in the record's bytes, encoded: most records are passed over at
    // that.
    if (query.kind == FindQuery::Kind::Text) {
        // Room is made for two bytes a character, so 5 characters get 10, and the array is then
        // cut to the length encode returns.
        QByteArray encoded(query.value.size() * 2, '\0');
        encoded.truncate(layout->codePage().encode(query.value, encoded.data(), encoded.size(),
                                                   layout->codePage().substitute()));
        search.m_bytes = encoded;
    }
    // Moved last, because the code above still reads the layout through this pointer.
    search.m_layout = std::move(layout);
    return search;
}

bool RecordSearch::matches(QByteArrayView record) const {
    // For text this only rules records out, and the fields below decide. For bytes in the whole
    // record it is the entire test, as m_fields is then empty.
    if (!m_bytes.isEmpty() && !memmem(record.data(), std::size_t(record.size()),
                                      m_bytes.constData(), std::size_t(m_bytes.size())))
        return false;
    if (m_fields.empty())
        return true;
    for (const FieldCondition &field : m_fields)
        if (field.passes(record))
            return true;
    return false;
}

// Names the first field that passes, in the order make() added them. It does not repeat the byte
// test of matches(), so it is of use for a record that has passed there.
QString RecordSearch::fieldIn(QByteArrayView record) const {
    for (const FieldCondition &field : m_fields)
        if (field.passes(record))
            return field.path();
    // Past this point only a search for bytes in the whole record remains; where there were field
    // conditions and none passed, there is no field to name.
    if (!m_fields.empty() || m_bytes.isEmpty())
        return {};
    const auto *hit =
        static_cast<const char *>(memmem(record.data(), std::size_t(record.size()),
                                         m_bytes.constData(), std::size_t(m_bytes.size())));
    if (!hit)
        return {};
    const int at = int(hit - record.data());
    // The field is the one in which the hit starts, even if the bytes run on into the next. A
    // field at offset 10 of length 4 covers 10 to 13, so a hit at 14 belongs to its neighbour.
    for (const FieldReading &field : m_layout->read(record))
        if (!field.isGroup && field.offset <= at && at < field.offset + field.length)
            return field.path;
    return {};
}

// Text is shown exactly as typed, since blanks at its ends count in the search, while a number is
// trimmed and bytes are also put in capitals: " c1c2 " reads as bytes C1C2.
QString RecordSearch::describe() const {
    switch (m_query.kind) {
    case FindQuery::Kind::Text:
        return QStringLiteral("text \"%1\"").arg(m_query.value);
    case FindQuery::Kind::Number:
        return QStringLiteral("number %1").arg(m_query.value.trimmed());
    case FindQuery::Kind::Bytes:
        break;
    }
    return QStringLiteral("bytes %1").arg(m_query.value.trimmed().toUpper());
}
