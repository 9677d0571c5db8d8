// SPDX-License-Identifier: MIT
#include "record_window/unsaved_edits.h"

#include "record_window/field_layout.h"

void UnsavedEdits::editing(qint64 record, const QByteArray &before) {
    if (!m_before.contains(record))
        m_before.insert(record, before);
}

void UnsavedEdits::inserted(qint64 index, qint64 count) {
    QHash<qint64, QByteArray> moved;
    for (auto each = m_before.cbegin(); each != m_before.cend(); ++each)
        moved.insert(each.key() >= index ? each.key() + count : each.key(), each.value());
    m_before = std::move(moved);
}

void UnsavedEdits::removed(qint64 index, qint64 count) {
    QHash<qint64, QByteArray> moved;
    for (auto each = m_before.cbegin(); each != m_before.cend(); ++each) {
        if (each.key() < index)
            moved.insert(each.key(), each.value());
        else if (each.key() >= index + count)
            moved.insert(each.key() - count, each.value());
    }
    m_before = std::move(moved);
}

bool UnsavedEdits::edited(qint64 record, const FieldReading &field) const {
    const auto before = m_before.constFind(record);
    return before != m_before.constEnd() && before->mid(field.offset, field.length) != field.bytes;
}
