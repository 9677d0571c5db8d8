// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/field_layout.h"
#include "record_window/record_document.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class FieldModel;
class FileActions;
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

    const std::shared_ptr<const FieldLayout> &layout() const { return m_document->layout(); }
    RecordDocument *document() const { return m_document; }
    QTreeView *tree() const { return m_tree; }
    QTableView *hexView() const { return m_hexView; }
    QTableView *recordView() const { return m_recordView; }
    FieldModel *fieldModel() const { return m_fields; }
    HexModel *hexModel() const { return m_hex; }
    RecordTableModel *recordModel() const { return m_document->recordModel(); }
    QUndoStack *undoStack() const { return m_document->undoStack(); }
    RecordFinder *finder() const { return m_finder; }
    RecordColumns *columns() const { return m_columns; }
    const RecordFile *recordFile() const { return m_document->recordFile(); }
    // The record shown: its number from 0 in the file, or -1 for a record of no file.
    qint64 currentRecord() const { return m_document->currentRecord(); }
    const QByteArray &recordBytes() const { return m_document->recordBytes(); }

    // Writes the records, or the record of no file, to another file, which the window then
    // shows; the file they came from is left as it was.
    bool saveAs(const QString &path);

    // Takes the CommArea's bytes after each edit of it and each undo, so that the window that
    // gave the CommArea holds them too; the edits are then never unsaved here. Only while the
    // window shows that CommArea, not a copybook or records of the user's own.
    using CommAreaWriter = RecordDocument::CommAreaWriter;
    void writeCommAreaEditsTo(CommAreaWriter writer) {
        m_document->writeCommAreaEditsTo(std::move(writer));
    }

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
    void followDocument();
    void useLayout();
    void useRecordModel();
    void showRecordRow(qint64 record);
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
    void refuse(QAbstractItemView *view, const QModelIndex &index, const QString &reason);
    void chooseRecordNumber();
    void rememberGeometry() const;

    RecordDocument *m_document;
    FileActions *m_files;
    bool m_columnsFitted = false;
    FieldModel *m_fields;
    HexModel *m_hex;
    QTreeView *m_tree;
    QTableView *m_hexView;
    QTableView *m_recordView;
    QLabel *m_problem;
    QLabel *m_fileStatus;
    QLabel *m_recordStatus;
    QLabel *m_codePageStatus;
    QLabel *m_fieldStatus;
    QLabel *m_saveStatus; // what the last save did, until the next edit
    QAction *m_callProgram = nullptr;
    ProgramCaller m_programCaller;
    RecordFinder *m_finder = nullptr;
    RecordColumns *m_columns = nullptr;
};
