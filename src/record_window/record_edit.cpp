// SPDX-License-Identifier: MIT
#include "record_window/record_edit.h"

#include "record_window/field_window.h"

RecordEdit::RecordEdit(FieldWindow &window, qint64 record, QByteArray before, QByteArray after,
                       const QString &text)
    : QUndoCommand(text), m_window(window), m_record(record), m_before(std::move(before)),
      m_after(std::move(after)) {}

void RecordEdit::undo() {
    m_window.putRecord(m_record, m_before);
}

void RecordEdit::redo() {
    m_window.putRecord(m_record, m_after);
}
