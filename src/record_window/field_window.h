// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/field_layout.h"
#include "record_window/program_calls.h"
#include "record_window/record_document.h"
#include "record_window/record_views.h"

#include <QMainWindow>

#include <memory>
#include <optional>

class EditActions;
class FileActions;
class RecordFinder;

// A window of its own, not modal, that shows a record field by field: the tree of its layout,
// a hex view of its bytes with their text, and, with a file of records open, a table of them
// above, one row a record. Selecting a field marks its bytes and its column; selecting bytes
// selects the field that holds them. Values are edited in place, checked by the field's own
// encoder, with undo; a file of records is saved whole or not at all. The window puts
// together the document, its views and what acts on them.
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
    // Writes the records, or the record of no file, to another file, which the window then
    // shows; the file they came from is left as it was.
    bool saveAs(const QString &path);
    // Puts a field's bytes as hexadecimal text on the clipboard: those of the selected bytes,
    // or of the selected field.
    void copyBytesAsHex() { m_views->copyBytesAsHex(); }

    const std::shared_ptr<const FieldLayout> &layout() const { return m_document->layout(); }
    QTreeView *tree() const { return m_views->tree(); }
    QTableView *hexView() const { return m_views->hexView(); }
    QTableView *recordView() const { return m_views->recordView(); }
    FieldModel *fieldModel() const { return m_views->fieldModel(); }
    HexModel *hexModel() const { return m_views->hexModel(); }
    RecordColumns *columns() const { return m_views->columns(); }
    RecordTableModel *recordModel() const { return m_document->recordModel(); }
    QUndoStack *undoStack() const { return m_document->undoStack(); }
    const RecordFile *recordFile() const { return m_document->recordFile(); }
    RecordFinder *finder() const { return m_finder; }
    // The record shown: its number from 0 in the file, or -1 for a record of no file.
    qint64 currentRecord() const { return m_document->currentRecord(); }
    const QByteArray &recordBytes() const { return m_document->recordBytes(); }

    // Takes the CommArea's bytes after each edit of it and each undo, so that the window that
    // gave the CommArea holds them too; the edits are then never unsaved here. Only while the
    // window shows that CommArea, not a copybook or records of the user's own.
    using CommAreaWriter = RecordDocument::CommAreaWriter;
    void writeCommAreaEditsTo(CommAreaWriter writer) {
        m_document->writeCommAreaEditsTo(std::move(writer));
    }

    using ProgramCall = ProgramCalls::Call;
    using ProgramCaller = ProgramCalls::Caller;
    // The window runs no program itself: Call Program… shows once a caller is offered, and
    // hands the record to it.
    void offerProgramCalls(ProgramCaller caller) { m_programs->offer(std::move(caller)); }
    // Calls the program on the record shown, through the caller offered.
    void callProgram() { m_programs->call(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildMenus();
    void updateTitle();

    RecordDocument *m_document;
    RecordViews *m_views;
    FileActions *m_files;
    EditActions *m_edits;
    ProgramCalls *m_programs;
    RecordFinder *m_finder = nullptr;
};
