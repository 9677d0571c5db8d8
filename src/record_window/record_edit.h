// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QUndoCommand>

class RecordDocument;

// One edit of a field: the record's bytes before and after it.
class RecordEdit : public QUndoCommand {
public:
    RecordEdit(RecordDocument &document, qint64 record, QByteArray before, QByteArray after,
               const QString &text);

    void undo() override;
    void redo() override;

private:
    RecordDocument &m_document;
    qint64 m_record;
    QByteArray m_before;
    QByteArray m_after;
};
