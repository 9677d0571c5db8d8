// SPDX-License-Identifier: MIT
#include "record_window/record_runs_edit.h"

#include "record_window/record_document.h"

// Moves records between a document and the undo command that holds them while they are out. An
// insert and a delete are the same two steps in opposite order: redo and undo choose between putIn
// and takeOut by m_inserts. takeOut keeps both the runs and a copy of the bytes, and putIn uses
// the copy when the file's generation has changed since the runs were made.
RecordRunsEdit *RecordRunsEdit::inserting(RecordDocument &document, qint64 index,
                                          RecordFile::Runs runs, const QString &text,
                                          QUndoCommand *parent) {
    // Counted before runs is moved from, as the order in which call arguments are evaluated is not
    // fixed.
    const qint64 count = RecordOrder::countOf(runs);
    return new RecordRunsEdit(document, true, index, count, std::move(runs), text, parent);
}

RecordRunsEdit *RecordRunsEdit::removing(RecordDocument &document, qint64 index, qint64 count,
                                         const QString &text, QUndoCommand *parent) {
    // The runs start empty; the first redo fills them through takeOut.
    return new RecordRunsEdit(document, false, index, count, {}, text, parent);
}

RecordRunsEdit::RecordRunsEdit(RecordDocument &document, bool inserts, qint64 index, qint64 count,
                               RecordFile::Runs runs, const QString &text, QUndoCommand *parent)
    : QUndoCommand(text, parent), m_document(document), m_inserts(inserts), m_index(index),
      m_count(count), m_runs(std::move(runs)),
      m_generation(document.recordFile() ? document.recordFile()->generation() : 0) {}

void RecordRunsEdit::redo() {
    m_inserts ? putIn() : takeOut();
}

void RecordRunsEdit::undo() {
    m_inserts ? takeOut() : putIn();
}

void RecordRunsEdit::putIn() {
    const RecordFile *file = m_document.recordFile();
    // Runs belong to one generation of the file. After a change, the saved bytes are added to the
    // document anew, and the runs that gives replace the old ones.
    if (file && file->generation() != m_generation) {
        m_runs = m_document.addRecords(m_records);
        m_generation = file->generation();
    }
    m_document.insertRecords(m_index, m_runs);
    m_runs.clear();
}

void RecordRunsEdit::takeOut() {
    const RecordFile *file = m_document.recordFile();
    m_records.clear();
    // The bytes are copied before removeRecords, while the indexes from m_index on still name
    // these records.
    for (qint64 record = m_index; file && record < m_index + m_count; ++record)
        m_records << file->record(record);
    m_generation = file ? file->generation() : 0;
    m_runs = m_document.removeRecords(m_index, m_count);
}
