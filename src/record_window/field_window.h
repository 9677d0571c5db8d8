// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/field_layout.h"
#include "record_window/record_file.h"
#include "record_window/unsaved_edits.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class FieldModel;
class QAbstractItemView;
class QAction;
class HexModel;
class QLabel;
class QTableView;
class QTreeView;
class QUndoStack;
class RecordColumns;
class RecordFinder;
class RecordTableModel;

// A window of its own, not modal, that shows a record field by field: the tree of its layout,
// a hex view of its bytes with their text, and, with a file of records open, a table of them
// above, one row a record. Selecting a field marks its bytes and its column; selecting bytes
// selects the field that holds them. Values are edited in place, checked by the field's own
// encoder, with undo; a file of records is saved whole or not at all.
class FieldWindow : public QMainWindow {
    Q_OBJECT

public:
    FieldWindow(std::shared_ptr<const FieldLayout> layout, QWidget *parent = nullptr);
    ~FieldWindow() override;

    // The CommArea to show, or none before the first; it ends the edits of the one before.
    // Once a copybook or a file of records has been opened here, the window keeps to them.
    void showCommArea(const std::optional<QByteArray> &commArea);
    // Puts the window where it was last left, when that is on a screen; else to the right of
    // the other one, or below it, or as near it as the screen allows, wholly on the screen;
    // with no other one, where the window system puts it.
    void placeBeside(const QWidget *other);

    // Reads a copybook; one that does not read is told, with its file, line and column, and
    // the window keeps what it had. True when it was read.
    bool openCopybook(const QString &path, const LayoutChoice &choice);
    // Opens a file of records for the layout and shows its first; false, told, when it cannot.
    bool openRecords(const QString &path, RecordFile::Framing framing, int recordLength);
    // Shows the record of that number, from 1.
    void goToRecord(qint64 number);
    // Writes the edits: into the file of records, or for one record into a file asked for.
    bool save();
    // Puts a field's bytes as hexadecimal text on the clipboard: those of the selected bytes,
    // or of the selected field.
    void copyBytesAsHex();

    const std::shared_ptr<const FieldLayout> &layout() const { return m_layout; }
    QTreeView *tree() const { return m_tree; }
    QTableView *hexView() const { return m_hexView; }
    QTableView *recordView() const { return m_recordView; }
    FieldModel *fieldModel() const { return m_fields; }
    HexModel *hexModel() const { return m_hex; }
    RecordTableModel *recordModel() const { return m_records; }
    QUndoStack *undoStack() const { return m_undo; }
    RecordFinder *finder() const { return m_finder; }
    RecordColumns *columns() const { return m_columns; }
    const RecordFile *recordFile() const { return m_file.get(); }
    // The record shown: its number from 0 in the file, or -1 for a record of no file.
    qint64 currentRecord() const { return m_current; }
    const QByteArray &recordBytes() const { return m_bytes; }

    // Puts bytes in place of a record's, as an edit and its undo do.
    void putRecord(qint64 record, const QByteArray &bytes);
    // New records for the file of records, held aside until inserted; each must fit it.
    RecordFile::Runs addRecords(const QList<QByteArray> &records);
    // Puts records in before the one at index and shows the first; takes count out from index
    // on and shows the one after. As a step of record operations and its undo do.
    void insertRecords(qint64 index, const RecordFile::Runs &runs);
    RecordFile::Runs removeRecords(qint64 index, qint64 count);
    // Writes the records, or the record of no file, to another file, which the window then
    // shows; the file they came from is left as it was.
    bool saveAs(const QString &path);

    // Takes the CommArea's bytes after each edit of it and each undo, so that the window that
    // gave the CommArea holds them too; the edits are then never unsaved here. Only while the
    // window shows that CommArea, not a copybook or records of the user's own.
    using CommAreaWriter = std::function<void(const QByteArray &)>;
    void writeCommAreaEditsTo(CommAreaWriter writer) { m_commAreaWriter = std::move(writer); }

    // What Call Program… hands on: the record shown, the layout that reads it, and what takes
    // the bytes the program returned when the user keeps them.
    struct ProgramCall {
        std::shared_ptr<const FieldLayout> layout;
        QByteArray record;
        std::function<void(const QByteArray &)> keep;
    };
    using ProgramCaller = std::function<void(const ProgramCall &)>;
    // The window runs no program itself: Call Program… shows once a caller is offered, and
    // hands the record to it.
    void offerProgramCalls(ProgramCaller caller);
    // Calls the program on the record shown, through the caller offered.
    void callProgram();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildMenus();
    void buildFindMenu();
    void buildToolsMenu();
    void useLayout(std::shared_ptr<const FieldLayout> layout);
    void showRecord(qint64 record);
    void closeRecords();
    void showBytes();
    void markSelectedField();
    void bytesSelected();
    void recordCellChosen();
    void fitColumns();
    void updateStatus();
    void updateTitle();
    void tellSaved(const QString &path);
    void updateCallAction();
    void keepReturned(qint64 record, const QByteArray &sent, const QByteArray &returned);
    QString write(qint64 record, const FieldReading &field, const QString &value);
    void refuse(QAbstractItemView *view, const QModelIndex &index, const QString &reason);
    bool askToKeepEdits();
    void chooseCopybook();
    void chooseRecords();
    void chooseRecordNumber();
    void rememberGeometry() const;
    bool showsGivenCommArea() const { return m_copybookPath.isEmpty() && !m_file; }
    // Edits that are held elsewhere as soon as they are made.
    bool editsAreKept() const { return showsGivenCommArea() && bool(m_commAreaWriter); }

    std::shared_ptr<const FieldLayout> m_layout;
    std::unique_ptr<RecordFile> m_file;
    QByteArray m_bytes;      // of the record shown
    bool m_hasBytes = false; // no CommArea yet
    bool m_columnsFitted = false;
    qint64 m_current = -1;
    QString m_copybookPath;
    QString m_savedPath; // of a record of no file, once saved
    FieldModel *m_fields;
    HexModel *m_hex;
    RecordTableModel *m_records = nullptr;
    QTreeView *m_tree;
    QTableView *m_hexView;
    QTableView *m_recordView;
    QLabel *m_problem;
    QUndoStack *m_undo;
    QLabel *m_fileStatus;
    QLabel *m_recordStatus;
    QLabel *m_codePageStatus;
    QLabel *m_fieldStatus;
    QLabel *m_saveStatus; // what the last save did, until the next edit
    QAction *m_callProgram = nullptr;
    ProgramCaller m_programCaller;
    CommAreaWriter m_commAreaWriter;
    UnsavedEdits m_unsaved;
    bool m_writingCommArea = false; // the CommArea shown again is the edit's own
    RecordFinder *m_finder = nullptr;
    RecordColumns *m_columns = nullptr;
};
