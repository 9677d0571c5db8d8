// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/field_layout.h"
#include "record_window/record_file.h"
#include "record_window/unsaved_edits.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QUndoStack;
class RecordTableModel;

// What a record window shows and edits, apart from how it shows it: the layout, the file of
// records and its table, the record shown and its bytes, the edits not saved and their undo.
// Every change goes through here, as a step of the undo where the user can take it back, and
// is told by a signal that the views follow; nothing here asks the user anything.
class RecordDocument : public QObject {
    Q_OBJECT

public:
    explicit RecordDocument(std::shared_ptr<const FieldLayout> layout, QObject *parent = nullptr);
    ~RecordDocument() override;

    const std::shared_ptr<const FieldLayout> &layout() const { return m_layout; }
    const RecordFile *recordFile() const { return m_file.get(); }
    // The table of the file of records; none without one.
    RecordTableModel *recordModel() const { return m_records; }
    QUndoStack *undoStack() const { return m_undo; }
    const UnsavedEdits *unsavedEdits() const { return &m_unsaved; }
    // The record shown: its number from 0 in the file, or -1 for a record of no file.
    qint64 currentRecord() const { return m_current; }
    const QByteArray &recordBytes() const { return m_bytes; }
    // False before the first CommArea, and for a file of no records.
    bool hasBytes() const { return m_hasBytes; }
    // The copybook the user opened; empty while the layout is the one the window was given.
    const QString &copybookPath() const { return m_copybookPath; }
    // Where a record of no file is saved; empty until one is chosen.
    const QString &savePath() const { return m_savePath; }
    void setSavePath(const QString &path) { m_savePath = path; }
    // Edits that a save would write; none while each is held elsewhere once made.
    bool hasUnsavedEdits() const;

    // Takes the CommArea's bytes after each edit of it and each undo, so that the window that
    // gave the CommArea holds them too; the edits are then never unsaved here. Only while the
    // document shows that CommArea, not a copybook or records of the user's own.
    using CommAreaWriter = std::function<void(const QByteArray &)>;
    void writeCommAreaEditsTo(CommAreaWriter writer) { m_commAreaWriter = std::move(writer); }
    // The CommArea to show, or none before the first; it ends the edits of the one before.
    // Once a copybook or a file of records has been opened, the document keeps to them.
    void showCommArea(const std::optional<QByteArray> &commArea);

    // A copybook read from path: its layout, with no edits. The file of records, if any, is
    // still read by the one before until opened again or closed.
    void useCopybook(const QString &path, std::shared_ptr<const FieldLayout> layout);
    // A blank record of the layout, in no file.
    void showBlankRecord();
    // The file of records to show, in place of the one before and its edits; its first record.
    void useRecords(std::unique_ptr<RecordFile> file);
    // Lets go of the file of records; a blank record of the layout is shown.
    void closeRecords();
    // Shows the record of that number, from 0; one not in the file is passed over.
    void showRecord(qint64 record);

    // Writes a field's edited value into a record, as a step of the undo; returns why it
    // cannot be, empty when written.
    QString write(qint64 record, const FieldReading &field, const QString &value);
    // Puts bytes in place of a record's, as an edit and its undo do.
    void putRecord(qint64 record, const QByteArray &bytes);
    // New records for the file of records, held aside until inserted; each must fit it.
    RecordFile::Runs addRecords(const QList<QByteArray> &records);
    // Puts records in before the one at index and shows the first; takes count out from index
    // on and shows the one after. As a step of record operations and its undo do.
    void insertRecords(qint64 index, const RecordFile::Runs &runs);
    RecordFile::Runs removeRecords(qint64 index, qint64 count);

    // Writes the edits into the file of records, or the record of no file to savePath();
    // false, with why in *error, when it cannot be written (an error left empty: nothing to
    // write). A record of no file not written forgets where it was to go.
    bool save(QString *error);
    // Writes the records, or the record of no file, to another file, which is then the one
    // shown; the file they came from is left as it was.
    bool saveAs(const QString &path, QString *error);

signals:
    // A new layout: the views of the record are made again.
    void layoutChanged();
    // The file of records is about to go, for another or none: what reads it stops.
    void recordsAboutToChange();
    // Another file of records, with its table, or none.
    void recordsChanged();
    // Records are about to be put in or taken out, and have been: the table's rows move.
    void recordsAboutToMove();
    void recordsMoved();
    // The bytes of the record shown changed, or another record is shown.
    void bytesChanged();
    // The record of that number is the one shown, by the document's own choice.
    void recordShown(qint64 record);
    // What names the document changed: its file, its record or whether it has edits.
    void stateChanged();
    // The edits were written, to that file.
    void saved(const QString &path);
    // Another program changed the file of records, so: the edits not saved are kept.
    void fileChanged(const QString &change);

private:
    bool showsGivenCommArea() const { return m_copybookPath.isEmpty() && !m_file; }
    // Edits that are held elsewhere as soon as they are made.
    bool editsAreKept() const { return showsGivenCommArea() && bool(m_commAreaWriter); }
    void showNoBytes();
    void clearEdits();
    void tellSaved(const QString &path);
    bool writeRecord(QString *error);

    std::shared_ptr<const FieldLayout> m_layout;
    std::unique_ptr<RecordFile> m_file;
    RecordTableModel *m_records = nullptr;
    QUndoStack *m_undo;
    UnsavedEdits m_unsaved;
    QByteArray m_bytes;      // of the record shown
    bool m_hasBytes = false; // no CommArea yet
    qint64 m_current = -1;
    QString m_copybookPath;
    QString m_savePath; // of a record of no file, once chosen
    CommAreaWriter m_commAreaWriter;
    bool m_writingCommArea = false; // the CommArea shown again is the edit's own
};
