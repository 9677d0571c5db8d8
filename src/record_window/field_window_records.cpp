// SPDX-License-Identifier: MIT
// The record window's records put in and taken out, as the steps that do and undo it ask.
#include "record_window/field_window.h"

#include "record_window/record_table_model.h"

#include <QItemSelectionModel>
#include <QMessageBox>
#include <QTableView>
#include <QUndoStack>

#include <algorithm>

void FieldWindow::insertRecords(qint64 index, const RecordFile::Runs &runs) {
    const qint64 count = RecordOrder::countOf(runs);
    if (!m_file || count == 0)
        return;
    {
        // The table's current row moves with the rows; the record shown is chosen after.
        const QSignalBlocker quiet(m_recordView->selectionModel());
        m_records->insertingRecords(index, count, [&] { m_file->insert(index, runs); });
    }
    m_unsaved.inserted(index, count);
    // A new record is edited throughout until saved.
    for (qint64 record = index; record < index + count; ++record)
        if (m_file->isAdded(record))
            m_unsaved.editing(record, QByteArray());
    showRecord(index);
    updateTitle();
}

RecordFile::Runs FieldWindow::removeRecords(qint64 index, qint64 count) {
    RecordFile::Runs runs;
    if (!m_file || count <= 0)
        return runs;
    {
        const QSignalBlocker quiet(m_recordView->selectionModel());
        m_records->removingRecords(index, count, [&] { runs = m_file->take(index, count); });
    }
    m_unsaved.removed(index, count);
    if (m_file->count() > 0) {
        showRecord(std::min(index, m_file->count() - 1));
    } else {
        m_current = -1;
        m_hasBytes = false;
        m_bytes.clear();
        showBytes();
        updateStatus();
    }
    updateTitle();
    return runs;
}

RecordFile::Runs FieldWindow::addRecords(const QList<QByteArray> &records) {
    return m_file ? m_file->add(records) : RecordFile::Runs();
}

bool FieldWindow::saveAs(const QString &path) {
    if (path.isEmpty())
        return false;
    if (!m_file) {
        m_savedPath = path;
        return save();
    }
    QString error;
    if (!m_file->saveAs(path, &error)) {
        QMessageBox::warning(this, QStringLiteral("Not Saved"), error);
        return false;
    }
    m_undo->setClean();
    m_records->recordChanged(m_current);
    tellSaved(m_file->path());
    updateTitle();
    updateStatus();
    return true;
}
