// SPDX-License-Identifier: MIT
#include "record_window/record_edit.h"

#include "record_window/record_document.h"

// Holds a record's whole bytes before and after an edit; QUndoStack::push() runs redo() at once,
// so the first write goes through putRecord() too.
RecordEdit::RecordEdit(RecordDocument &document, qint64 record, QByteArray before, QByteArray after,
                       const QString &text)
    : QUndoCommand(text), m_document(document), m_record(record), m_before(std::move(before)),
      m_after(std::move(after)) {}

void RecordEdit::undo() {
    m_document.putRecord(m_record, m_before);
}

void RecordEdit::redo() {
    m_document.putRecord(m_record, m_after);
}
