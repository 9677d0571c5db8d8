// SPDX-License-Identifier: MIT
#include "record_window/unsaved_edits.h"

#include "record_window/field_layout.h"

// Keeps one copy of a record's bytes from before its first edit and compares a field's range with
// it; a record without a copy counts as unedited.
void UnsavedEdits::editing(qint64 record, const QByteArray &before) {
    if (!m_before.contains(record))
        m_before.insert(record, before);
}

bool UnsavedEdits::edited(qint64 record, const FieldReading &field) const {
    const auto before = m_before.constFind(record);
    return before != m_before.constEnd() && before->mid(field.offset, field.length) != field.bytes;
}
