// SPDX-License-Identifier: MIT
#include "record_window/record_actions.h"

#include "record_window/file_actions.h"
#include "record_window/hex_model.h"
#include "record_window/hex_view.h"
#include "record_window/record_clipboard.h"
#include "record_window/record_document.h"
#include "record_window/record_edit.h"
#include "record_window/record_runs_edit.h"
#include "record_window/record_table_model.h"
#include "record_window/record_views.h"
#include "record_window/record_writer.h"
#include "record_window/save_dialog.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSaveFile>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>

#include <algorithm>
#include <set>

namespace {

// Carries out the window's work on whole records and writes their bytes to other places. Inserts,
// duplicates and pastes all go through insertAfterCurrent, which checks each record against the
// open file before one undo step is pushed; deletes and overtyped bytes push steps of their own.
// Copy and export read the records from the file and format them with a RecordWriter. A selection
// in the table decides which records a delete, a copy or an export takes, with the current record
// or the shown rows standing in when there is none. Short messages go to the status bar, failed
// exports to a message box.
constexpr int kMessageMilliseconds = 10000;
// The problems an export names; the rest are counted.
constexpr int kProblemsTold = 10;

// chooseExport compares the filter the dialog gives back with these same texts, so the dialog must
// be handed them unchanged.
const QString kJsonFilter = QStringLiteral("JSON lines (*.jsonl *.json)");
const QString kCsvFilter = QStringLiteral("CSV (*.csv)");

} // namespace

RecordActions::RecordActions(RecordDocument &document, RecordViews &views, FileActions &files,
                             QMainWindow &window)
    : QObject(&window), m_document(document), m_views(views), m_files(files), m_window(window) {
    // Rows are chosen several at a time, for a delete, a copy or an export.
    views.recordView()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The cast is unchecked: hexView() must be a HexView. It changes no bytes through this class
    // by itself; its signals bring each typed byte to overtype and each refusal to the status bar.
    auto *hex = static_cast<HexView *>(views.hexView());
    connect(hex, &HexView::overtyped, this, &RecordActions::overtype);
    connect(hex, &HexView::refused, this, &RecordActions::tell);
}

// The window is the action's parent and so deletes it. The name given is the object name, by which
// the action can be found whatever its text.
QAction *RecordActions::action(const QString &text, const char *name, const QKeySequence &keys,
                               void (RecordActions::*slot)()) {
    auto *action = new QAction(text, &m_window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void RecordActions::addTo(QMenu *file, QAction *save) {
    const QList<QAction *> fileActions = file->actions();
    // When save is the last action, value() gives null for the place after it, and insertAction
    // then appends. Both new actions go in before the same one, so Save As… stands ahead of
    // Export….
    QAction *after = fileActions.value(fileActions.indexOf(save) + 1);
    file->insertAction(after, action(QStringLiteral("Save &As…"), "saveAs",
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                                     &RecordActions::chooseSaveAs));
    file->insertAction(
        after, action(QStringLiteral("&Export…"), "export", {}, &RecordActions::chooseExport));

    QMenu *records = m_window.menuBar()->addMenu(QStringLiteral("Re&cords"));
    records->addAction(action(QStringLiteral("&Insert New Record"), "insertRecord",
                              QKeySequence(Qt::CTRL | Qt::Key_Insert), &RecordActions::insertNew));
    records->addAction(action(QStringLiteral("&Duplicate Record"), "duplicateRecord",
                              QKeySequence(Qt::CTRL | Qt::Key_D), &RecordActions::duplicate));
    records->addAction(action(QStringLiteral("De&lete Records"), "deleteRecords",
                              QKeySequence(Qt::CTRL | Qt::Key_Delete),
                              &RecordActions::deleteRecords));
    records->addSeparator();
    // Ctrl+C and Ctrl+V copy records only in the table; elsewhere they keep their own use.
    QTableView *table = m_views.recordView();
    for (QAction *clip : {action(QStringLiteral("&Copy Records"), "copyRecords", QKeySequence::Copy,
                                 &RecordActions::copyRecords),
                          action(QStringLiteral("&Paste Records"), "pasteRecords",
                                 QKeySequence::Paste, &RecordActions::pasteRecords)}) {
        // A widget shortcut works only while a widget that holds the action has the focus, so the
        // action is added to the table as well as to the menu.
        clip->setShortcutContext(Qt::WidgetShortcut);
        table->addAction(clip);
        records->addAction(clip);
    }
}

// A later message replaces this one at once, so where two could follow each other the last one
// told is the one read.
void RecordActions::tell(const QString &text) const {
    m_window.statusBar()->showMessage(text, kMessageMilliseconds);
}

// The set drops the repeats that several cells of one row give, and sorts the records in ascending
// order, which deleteRecords needs to find its runs.
QList<qint64> RecordActions::selectedRecords() const {
    const QItemSelectionModel *selection = m_views.recordView()->selectionModel();
    if (!selection || !m_document.recordFile())
        return {};
    // Rows are records as the table shows them, which a filter chooses among.
    std::set<qint64> rows;
    for (const QModelIndex &cell : selection->selectedIndexes())
        rows.insert(m_document.recordModel()->recordOf(cell.row()));
    // Three cells of one row choose nothing, as no whole row is selected; one cell in each of two
    // rows chooses both records.
    if (rows.size() < 2 && selection->selectedRows().isEmpty())
        return {};
    return QList<qint64>(rows.begin(), rows.end());
}

// The result is empty only when nothing is chosen and no record is current, which callers take as
// nothing to do.
QList<qint64> RecordActions::chosenOrCurrent() const {
    const QList<qint64> chosen = selectedRecords();
    if (!chosen.isEmpty() || m_document.currentRecord() < 0)
        return chosen;
    return {m_document.currentRecord()};
}

// Goes by the table's rows and leaves out hidden ones, so an export without a selection follows
// what the table shows. A table without a model gives none.
QList<qint64> RecordActions::shownRecords() const {
    QList<qint64> shown;
    const QTableView *table = m_views.recordView();
    for (int row = 0; table->model() && row < table->model()->rowCount(); ++row)
        if (!table->isRowHidden(row))
            shown << m_document.recordModel()->recordOf(row);
    return shown;
}

bool RecordActions::insertAfterCurrent(const QList<QByteArray> &records, const QString &step) {
    // Const: the window's file is changed through its own steps, each undoable.
    const RecordFile *file = m_document.recordFile();
    // This check also serves duplicate and pasteRecords, which do not look for an open file
    // themselves.
    if (!file) {
        tell(QStringLiteral("Open a file of records first."));
        return false;
    }
    // Every record is checked before the first is added, so a paste with one record that does not
    // fit inserts none of them.
    for (const QByteArray &record : records)
        if (!file->fits(record)) {
            tell(QStringLiteral("A record of %1 bytes cannot stand in %2, whose records are %3 "
                                "bytes.")
                     .arg(record.size())
                     .arg(QFileInfo(file->path()).fileName())
                     .arg(file->recordLength()));
            return false;
        }
    // The bytes are added to the document first; the step then works with the runs that stand for
    // them. With record 4 current, counted from 0, the new ones start at 5. Pushing the step
    // carries it out.
    RecordFile::Runs runs = m_document.addRecords(records);
    m_document.undoStack()->push(RecordRunsEdit::inserting(
        m_document, m_document.currentRecord() + 1, std::move(runs), step));
    return true;
}

// Starts from the layout's initial record and fits it to the file. In a fixed file of 80 bytes a
// record, an initial record of 72 bytes gets 8 of the code page's spaces, and one of 100 bytes is
// cut to 80.
void RecordActions::insertNew() {
    const RecordFile *file = m_document.recordFile();
    if (!file || !m_document.layout()->record()) {
        tell(QStringLiteral("Open a file of records first."));
        return;
    }
    // Only fixed framing asks the layout to keep its record length; under other framings the
    // length follows the counts in the record.
    const bool fixed = file->framing() == RecordFile::Framing::Fixed;
    QString problem;
    QByteArray record = m_document.layout()->initialRecord(
        fixed ? FieldLayout::RecordLength::Kept : FieldLayout::RecordLength::FollowsCounts,
        &problem);
    // A fixed-length file's records are as long as it says, whatever the layout's length.
    if (fixed && record.size() != file->recordLength())
        record = record.leftJustified(file->recordLength(), m_document.layout()->codePage().space(),
                                      true);
    // The problem is told only after a successful insert; otherwise it would replace the reason
    // insertAfterCurrent has just given for refusing.
    if (insertAfterCurrent({record}, QStringLiteral("Insert Record")) && !problem.isEmpty())
        tell(QStringLiteral("The new record is blank: %1").arg(problem));
}

// Takes the current record alone, even when several are selected, and puts the copy right after
// it.
void RecordActions::duplicate() {
    if (m_document.currentRecord() < 0) {
        tell(QStringLiteral("Open a file of records first."));
        return;
    }
    insertAfterCurrent({m_document.recordBytes()}, QStringLiteral("Duplicate Record"));
}

// One step for every run of rows, the last run first so that the rows before keep their
// numbers.
void RecordActions::deleteRecords() {
    // The runs below are found by comparing neighbours, so this list must be ascending and free of
    // repeats, as selectedRecords gives it.
    const QList<qint64> records = chosenOrCurrent();
    if (records.isEmpty())
        return;
    // This command only groups the removals made below as its children: one undo brings all the
    // runs back, in the reverse of the order they went.
    auto *step = new QUndoCommand(records.size() == 1
                                      ? QStringLiteral("Delete Record")
                                      : QStringLiteral("Delete %1 Records").arg(records.size()));
    // Records 2, 3, 4, 8, 9 give two runs. With end at 5, start moves back to 3, where 8 has no 7
    // before it, and two records are removed from 8; then end is 3, start reaches 0, and three are
    // removed from 2.
    for (qsizetype end = records.size(); end > 0;) {
        qsizetype start = end - 1;
        while (start > 0 && records[start - 1] == records[start] - 1)
            --start;
        RecordRunsEdit::removing(m_document, records[start], end - start, step->text(), step);
        end = start;
    }
    m_document.undoStack()->push(step);
}

// Needs an open file, which copyRecords checks before calling. The writer is given record numbers
// counted from 1, while the file counts from 0.
QByteArray RecordActions::jsonLines(const QList<qint64> &records) const {
    QBuffer text;
    text.open(QIODevice::WriteOnly);
    const RecordFile *file = m_document.recordFile();
    RecordWriter writer(*m_document.layout(), converter::OutputFormat::JsonLines, file->framing(),
                        text);
    for (const qint64 record : records)
        writer.write(record + 1, file->record(record));
    return text.data();
}

void RecordActions::copyRecords() {
    const RecordFile *file = m_document.recordFile();
    const QList<qint64> records = chosenOrCurrent();
    if (!file || records.isEmpty())
        return;
    // The raw bytes and the JSON lines are made from the same list, so both forms on the clipboard
    // hold the same records in the same order.
    QList<QByteArray> bytes;
    for (const qint64 record : records)
        bytes << file->record(record);
    QApplication::clipboard()->setMimeData(
        record_clipboard::mimeData(*m_document.layout(), bytes, jsonLines(records)));
    tell(records.size() == 1 ? QStringLiteral("Copied record %1").arg(records.front() + 1)
                             : QStringLiteral("Copied %1 records").arg(records.size()));
}

// The clipboard's records must belong to this layout to be read at all; insertAfterCurrent then
// checks that each fits the open file.
void RecordActions::pasteRecords() {
    QString error;
    const QList<QByteArray> records = record_clipboard::records(
        QApplication::clipboard()->mimeData(), *m_document.layout(), &error);
    if (records.isEmpty()) {
        tell(error);
        return;
    }
    insertAfterCurrent(records, records.size() == 1
                                    ? QStringLiteral("Paste Record")
                                    : QStringLiteral("Paste %1 Records").arg(records.size()));
}

void RecordActions::overtype(int offset, unsigned char byte) {
    QByteArray after = m_document.recordBytes();
    // An offset outside the record is ignored, and so is every offset when the record is empty.
    if (offset < 0 || offset >= after.size())
        return;
    // The copy is taken before the byte is written, as the step needs both states. Typing the
    // value already there makes no step.
    const QByteArray before = after;
    after[offset] = char(byte);
    if (after != before)
        m_document.undoStack()->push(
            new RecordEdit(m_document, m_document.currentRecord(), before, after,
                           QStringLiteral("Overtype Byte %1").arg(offset)));
}

void RecordActions::chooseSaveAs() {
    const RecordFile *file = m_document.recordFile();
    // In the folder of the records, with no name chosen: the file they came from is not one
    // to write over by an Enter too many.
    const QString path =
        save_dialog::ask(&m_window, QStringLiteral("Save As"),
                         file ? QFileInfo(file->path()).absolutePath() : QString());
    // An empty path means that no file was chosen.
    if (!path.isEmpty())
        m_files.saveAs(path);
}

void RecordActions::chooseExport() {
    if (!m_document.recordFile()) {
        tell(QStringLiteral("Open a file of records first."));
        return;
    }
    QString filter;
    const QString path = save_dialog::ask(&m_window, QStringLiteral("Export Records"), QString(),
                                          {kJsonFilter, kCsvFilter}, &filter);
    if (path.isEmpty())
        return;
    // The file's own ending says what it is; else the type chosen.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // A name ending in .csv is written as CSV even under the JSON filter, and .json as JSON lines
    // under the CSV filter. A name such as out.txt follows the filter.
    const bool csv = suffix == QStringLiteral("csv") ||
                     (suffix != QStringLiteral("jsonl") && suffix != QStringLiteral("json") &&
                      filter == kCsvFilter);
    exportTo(path, csv ? converter::OutputFormat::Csv : converter::OutputFormat::JsonLines);
}

bool RecordActions::exportTo(const QString &path, converter::OutputFormat format) {
    const RecordFile *file = m_document.recordFile();
    if (!file)
        return false;
    QList<qint64> records = selectedRecords();
    if (records.isEmpty())
        records = shownRecords();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves a file already at that path as it was.
    QSaveFile out(path);
    bool written = out.open(QIODevice::WriteOnly);
    RecordWriter writer(*m_document.layout(), format, file->framing(), out);
    for (qsizetype at = 0; written && at < records.size(); ++at)
        writer.write(records[at] + 1, file->record(records[at]));
    // The order matters: commit is reached only when opening and every write succeeded. Without it
    // the temporary file is discarded when out goes away.
    written = written && writer.isWritten() && out.commit();
    if (!written) {
        QMessageBox::warning(&m_window, QStringLiteral("Not Exported"),
                             QStringLiteral("%1: cannot write: %2").arg(path, out.errorString()));
        return false;
    }
    // The two numbers can differ: the first is the writer's own count, the second is how many
    // records it was meant to be given.
    const QString done = QStringLiteral("Exported %1 of %2 records to %3")
                             .arg(writer.count())
                             .arg(records.size())
                             .arg(QFileInfo(path).fileName());
    if (!writer.problems().isEmpty()) {
        // With 14 problems, ten are named and the last line reads "and 4 more". Problems do not
        // make the export fail: the file is already committed, and the result is still true.
        QStringList told = writer.problems().mid(0, kProblemsTold);
        if (writer.problems().size() > kProblemsTold)
            told << QStringLiteral("and %1 more").arg(writer.problems().size() - kProblemsTold);
        QMessageBox::warning(&m_window, QStringLiteral("Exported With Problems"),
                             done + QStringLiteral(".\n\n") + told.join(u'\n'));
    }
    tell(done);
    return true;
}
