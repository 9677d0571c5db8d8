// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/record_file.h"

#include <QUndoCommand>

class RecordDocument;

// Records put into a file of records or taken out of it, as one step: an insert undone takes
// them out again, a delete undone puts the very records back where they were (copies of
// them, once the file has been saved and read again).
class RecordRunsEdit : public QUndoCommand {
public:
    // The records of runs put in before the one at index.
    static RecordRunsEdit *inserting(RecordDocument &document, qint64 index, RecordFile::Runs runs,
                                     const QString &text, QUndoCommand *parent = nullptr);
    // count records taken out from index on.
    static RecordRunsEdit *removing(RecordDocument &document, qint64 index, qint64 count,
                                    const QString &text, QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

private:
    RecordRunsEdit(RecordDocument &document, bool inserts, qint64 index, qint64 count,
                   RecordFile::Runs runs, const QString &text, QUndoCommand *parent);
    void putIn();
    void takeOut();

    RecordDocument &m_document;
    bool m_inserts;
    qint64 m_index;
    qint64 m_count;
    RecordFile::Runs m_runs;     // while they are out of the file
    QList<QByteArray> m_records; // the same records' bytes, for a file read again since
    quint64 m_generation;        // of the file the runs name
};
