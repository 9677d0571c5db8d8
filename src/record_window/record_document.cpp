// SPDX-License-Identifier: MIT
#include "record_window/record_document.h"

#include "record_window/record_edit.h"
#include "record_window/record_table_model.h"

#include <QSaveFile>
#include <QScopedValueRollback>
#include <QUndoStack>

#include <algorithm>
#include <utility>

// Keeps the bytes of one current record in step with the file of records, its table and the undo
// stack. An edited value goes from write() onto the undo stack, whose step calls putRecord(); that
// replaces the record in the file, tells the table and then signals the views. Records put in or
// taken out change the file inside a call to the table, between two signals, and the marks of
// unsaved edits are renumbered afterwards. A save sets the undo stack clean and drops those marks.
RecordDocument::RecordDocument(std::shared_ptr<const FieldLayout> layout, QObject *parent)
    : QObject(parent), m_layout(std::move(layout)), m_undo(new QUndoStack(this)) {}

// Nothing reaches the document once it goes: the table has nothing to write to, and the
// steps of the undo go before the records they name.
RecordDocument::~RecordDocument() {
    if (m_records)
        m_records->setWriter({});
    // Both are child objects, so QObject's own destructor would delete them only after m_file and
    // the other members had gone; deleting them here fixes the order.
    delete m_undo;
    delete m_records;
}

// The stack is clean at the step last saved, so undoing back to that step makes this false again.
bool RecordDocument::hasUnsavedEdits() const {
    return !m_undo->isClean() && !editsAreKept();
}

// An emptied undo stack is clean too, so hasUnsavedEdits() is false afterwards.
void RecordDocument::clearEdits() {
    m_undo->clear();
    m_unsaved.clear();
}

// While putRecord() hands bytes to the CommArea writer, the same CommArea may be shown back here;
// taking it would clear the undo stack in the middle of its own step.
void RecordDocument::showCommArea(const std::optional<QByteArray> &commArea) {
    // Once the user has opened a copybook or records of their own, the document is theirs.
    if (!showsGivenCommArea() || m_writingCommArea)
        return;
    // A CommArea of no bytes still counts as bytes; only an absent one leaves this false.
    m_hasBytes = commArea.has_value();
    m_bytes = commArea.value_or(QByteArray());
    clearEdits();
    emit bytesChanged();
}

// A path that is not empty turns showsGivenCommArea() false, so putRecord() no longer calls the
// CommArea writer.
void RecordDocument::useCopybook(const QString &path, std::shared_ptr<const FieldLayout> layout) {
    m_copybookPath = path;
    clearEdits();
    m_layout = std::move(layout);
    emit layoutChanged();
}

void RecordDocument::showBlankRecord() {
    m_current = -1;
    m_hasBytes = true;
    m_bytes = m_layout->blankRecord();
    emit bytesChanged();
}

void RecordDocument::showNoBytes() {
    m_current = -1;
    m_hasBytes = false;
    m_bytes.clear();
    emit bytesChanged();
}

void RecordDocument::useRecords(std::unique_ptr<RecordFile> file) {
    clearEdits();
    // Said once the event that read the changed file is over.
    file->setChangeNotice([this](const QString &change) {
        // With this as the context, a queued call is dropped if the document is deleted first.
        QMetaObject::invokeMethod(
            this, [this, change] { emit fileChanged(change); }, Qt::QueuedConnection);
    });
    emit recordsAboutToChange();
    // The old table lives until recordsChanged() has been emitted, so that the views can leave it
    // for the new one.
    RecordTableModel *old = m_records;
    // The table lets go of the file it shows before the file goes.
    const std::unique_ptr<RecordFile> previous = std::exchange(m_file, std::move(file));
    m_records = new RecordTableModel(m_layout, *m_file, this);
    m_records->markEdits(&m_unsaved);
    m_records->setWriter([this](qint64 record, const FieldReading &field, const QString &value) {
        return write(record, field, value);
    });
    m_current = -1;
    emit recordsChanged();
    delete old;
    if (m_file->count() > 0)
        showRecord(0);
    else
        showNoBytes();
    emit stateChanged();
}

void RecordDocument::closeRecords() {
    emit recordsAboutToChange();
    RecordTableModel *old = std::exchange(m_records, nullptr);
    emit recordsChanged();
    delete old;
    m_file.reset();
    showBlankRecord();
    emit stateChanged();
}

void RecordDocument::showRecord(qint64 record) {
    if (!m_file || record < 0 || record >= m_file->count())
        return;
    m_current = record;
    m_hasBytes = true;
    m_bytes = m_file->record(record);
    emit bytesChanged();
    emit recordShown(record);
}

// The value goes into a copy, so a refusal changes nothing. Pushing the step runs its redo(),
// which is what puts the bytes in the record.
QString RecordDocument::write(qint64 record, const FieldReading &field, const QString &value) {
    QByteArray bytes = record == m_current ? m_bytes : m_file->record(record);
    const QByteArray before = bytes;
    const QString refusal =
        m_layout->write(bytes, field, value,
                        m_file && m_file->framing() != RecordFile::Framing::Fixed
                            ? FieldLayout::RecordLength::FollowsCounts
                            : FieldLayout::RecordLength::Kept);
    if (!refusal.isEmpty())
        return refusal;
    m_undo->push(
        new RecordEdit(*this, record, before, bytes, QStringLiteral("Edit %1").arg(field.field)));
    return {};
}

void RecordDocument::putRecord(qint64 record, const QByteArray &bytes) {
    // The bytes from before must be fetched ahead of the replacement below.
    m_unsaved.editing(record, record == m_current || !m_file ? m_bytes : m_file->record(record));
    if (m_file && record >= 0) {
        m_file->replace(record, bytes);
        m_records->recordChanged(record);
        if (record != m_current)
            showRecord(record);
    }
    if (record == m_current) {
        m_bytes = bytes;
        emit bytesChanged();
    }
    if (record < 0 && editsAreKept()) {
        const QScopedValueRollback writing(m_writingCommArea, true);
        m_commAreaWriter(bytes);
    }
    emit stateChanged();
}

RecordFile::Runs RecordDocument::addRecords(const QList<QByteArray> &records) {
    return m_file ? m_file->add(records) : RecordFile::Runs();
}

void RecordDocument::insertRecords(qint64 index, const RecordFile::Runs &runs) {
    const qint64 count = RecordOrder::countOf(runs);
    if (!m_file || count == 0)
        return;
    emit recordsAboutToMove();
    m_records->insertingRecords(index, count, [&] { m_file->insert(index, runs); });
    emit recordsMoved();
    // Renumbered first, since the loop below marks records by their numbers after the insertion.
    m_unsaved.inserted(index, count);
    // A new record is edited throughout until saved.
    for (qint64 record = index; record < index + count; ++record)
        if (m_file->isAdded(record))
            m_unsaved.editing(record, QByteArray());
    showRecord(index);
    emit stateChanged();
}

// The runs returned are what insertRecords() needs to put the same records back.
RecordFile::Runs RecordDocument::removeRecords(qint64 index, qint64 count) {
    RecordFile::Runs runs;
    if (!m_file || count <= 0)
        return runs;
    emit recordsAboutToMove();
    m_records->removingRecords(index, count, [&] { runs = m_file->take(index, count); });
    emit recordsMoved();
    m_unsaved.removed(index, count);
    // Taking records 8 and 9 out of ten shows min(8, 7) = 7, the new last one; taking 3 and 4
    // shows the new record 3.
    if (m_file->count() > 0)
        showRecord(std::min(index, m_file->count() - 1));
    else
        showNoBytes();
    emit stateChanged();
    return runs;
}

bool RecordDocument::save(QString *error) {
    if (m_file) {
        if (!m_file->save(error))
            return false;
        m_undo->setClean();
        // The edits are the file's own now; the table reads it afresh.
        m_records->recordChanged(m_current);
        tellSaved(m_file->path());
        return true;
    }
    // With no bytes or no path *error is not touched, which tells this case from a failed write.
    if (!m_hasBytes || m_savePath.isEmpty() || !writeRecord(error))
        return false;
    m_undo->setClean();
    tellSaved(m_savePath);
    return true;
}

// QSaveFile replaces the target only on commit(), so a failed write leaves an earlier file there
// as it was.
bool RecordDocument::writeRecord(QString *error) {
    QSaveFile out(m_savePath);
    if (out.open(QIODevice::WriteOnly) && out.write(m_bytes) == m_bytes.size() && out.commit())
        return true;
    *error = QStringLiteral("%1: cannot write: %2").arg(m_savePath, out.errorString());
    m_savePath.clear();
    return false;
}

bool RecordDocument::saveAs(const QString &path, QString *error) {
    if (path.isEmpty())
        return false;
    if (!m_file) {
        m_savePath = path;
        return save(error);
    }
    if (!m_file->saveAs(path, error))
        return false;
    m_undo->setClean();
    m_records->recordChanged(m_current);
    tellSaved(m_file->path());
    emit stateChanged();
    return true;
}

void RecordDocument::tellSaved(const QString &path) {
    // What is saved is no longer marked as edited.
    m_unsaved.clear();
    // Emitted once the marks are gone, so that views redrawing now find none.
    emit bytesChanged();
    emit saved(path);
}
