// SPDX-License-Identifier: MIT
// The record window's files: copybooks and records opened, chosen or dropped, and saved.
#include "record_window/field_window.h"

#include "record_window/field_model.h"
#include "record_window/file_problem.h"
#include "record_window/open_dialogs.h"
#include "record_window/record_finder.h"
#include "record_window/record_table_model.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QSaveFile>
#include <QTableView>
#include <QUndoStack>

#include <utility>

namespace {

// The endings are in lower case and without the dot, as dropEvent compares them with the lowered
// suffix. That suffix is what follows the last dot, so "cust.v2.CPY" counts as "cpy".
const QStringList kCopybookSuffixes = {QStringLiteral("cpy"), QStringLiteral("cob"),
                                       QStringLiteral("cbl"), QStringLiteral("copy")};

} // namespace

// The box counts from 1 while m_current counts from 0: with record 4 of 10 shown it starts at 5
// and takes 1 to 10. The box works in int, so the upper bound is cut to INT_MAX for a file with
// more records than that.
void FieldWindow::chooseRecordNumber() {
    if (!m_file || m_file->count() == 0)
        return;
    bool chosen = false;
    const int number = QInputDialog::getInt(
        this, QStringLiteral("Go to Record"),
        QStringLiteral("Record (1 to %1):").arg(m_file->count()), int(m_current + 1), 1,
        int(std::min<qint64>(m_file->count(), INT_MAX)), 1, &chosen);
    if (chosen)
        goToRecord(number);
}

// Nothing in the window changes until the copybook has been read and the user has agreed to let go
// of the edits, so both early returns leave the old layout and its records in place.
bool FieldWindow::openCopybook(const QString &path, const LayoutChoice &choice) {
    auto layout = FieldLayout::fromFile(path, choice);
    if (!layout->record()) {
        QMessageBox::warning(this, QStringLiteral("Copybook Not Read"), layout->error());
        return false;
    }
    if (!askToKeepEdits())
        return false;
    m_copybookPath = path;
    // The undo steps and the marks belong to records as the old layout showed them. Clearing the
    // stack also makes it clean, so openRecords below does not ask about the same edits a second
    // time.
    m_undo->clear();
    m_unsaved.clear();
    useLayout(std::move(layout));
    // The file of records open is read again in the new layout, or let go.
    if (m_file) {
        // The framing is kept, but the record length comes from the new layout: going from a
        // record of 80 bytes to one of 100 reads the same file in steps of 100 when the framing is
        // fixed.
        if (!openRecords(m_file->path(), m_file->framing(), m_layout->record()->maxLength()))
            closeRecords();
        // The result tells whether the copybook was read, so it is true even when the records had
        // to be closed.
        return true;
    }
    // A record of the new layout, blank until one is read.
    m_current = -1;
    m_hasBytes = true;
    m_bytes = m_layout->blankRecord();
    showBytes();
    return true;
}

// The new file is opened into a local pointer and takes the place of the old one only after every
// check has passed. A failure or a cancelled question therefore leaves the table, the edits and
// the old file as they were.
bool FieldWindow::openRecords(const QString &path, RecordFile::Framing framing, int recordLength) {
    if (!m_layout->record()) {
        QMessageBox::warning(this, QStringLiteral("Records Not Read"),
                             QStringLiteral("Open a copybook first: %1").arg(m_layout->error()));
        return false;
    }
    // An empty text means that the file can be tried. Either this check or RecordFile::open fills
    // the error, so one message below serves both.
    QString error = unreadableFile(path);
    std::unique_ptr<RecordFile> file =
        error.isEmpty() ? RecordFile::open(path, framing, recordLength, &error) : nullptr;
    if (!file) {
        QMessageBox::warning(this, QStringLiteral("Records Not Read"), error);
        return false;
    }
    if (!askToKeepEdits())
        return false;
    m_undo->clear();
    m_unsaved.clear();
    // Said once the event that read the changed file is over; the edits stay.
    file->setChangeNotice([this](const QString &change) {
        // Queued, because a message box runs an event loop of its own and would let the views read
        // the file again in the middle of the read that gave the notice. With the window as the
        // context, the call is dropped if the window goes first.
        QMetaObject::invokeMethod(
            this,
            [this, change] {
                QMessageBox::warning(
                    this, QStringLiteral("File Changed"),
                    QStringLiteral("%1. The edits not saved are kept.").arg(change));
            },
            Qt::QueuedConnection);
    });
    m_finder->recordsChanged();
    RecordTableModel *old = m_records;
    // The table lets go of the file it shows before the file goes.
    const std::unique_ptr<RecordFile> previous = std::exchange(m_file, std::move(file));
    // The model is built on *m_file, so the new file must already be in place. The old file lives
    // on in previous until the function returns, after the old model has been deleted.
    m_records = new RecordTableModel(m_layout, *m_file, this);
    m_records->markEdits(&m_unsaved);
    m_records->setWriter([this](qint64 record, const FieldReading &field, const QString &value) {
        return write(record, field, value);
    });
    // write gives the reason as text and the model passes it on through this signal, so that a
    // refusal is shown at the cell that was edited.
    connect(m_records, &RecordTableModel::refused, this,
            [this](const QModelIndex &index, const QString &reason) {
                refuse(m_recordView, index, reason);
            });
    m_recordView->setModel(m_records);
    // Only now has the view let go of the old model. With the first file opened it is null, and
    // deleting null does nothing.
    delete old;
    m_recordView->verticalHeader()->setDefaultSectionSize(m_recordView->fontMetrics().height() + 6);
    m_recordView->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    // setModel gives the view a new selection model, so this connection has to be made again for
    // each file.
    connect(m_recordView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FieldWindow::recordCellChosen);
    m_recordView->show();
    m_current = -1;
    m_columnsFitted = false;
    if (m_file->count() > 0) {
        showRecord(0);
    } else {
        // A file without records leaves no bytes to show, unlike closeRecords, which goes back to
        // a blank record of the layout.
        m_hasBytes = false;
        m_bytes.clear();
        showBytes();
    }
    updateTitle();
    updateStatus();
    return true;
}

// The order follows who refers to whom: the view lets go of the model, the model is deleted, and
// only then does the file go that the model reads from.
void FieldWindow::closeRecords() {
    m_finder->recordsChanged();
    m_recordView->setModel(nullptr);
    delete m_records;
    m_records = nullptr;
    m_file.reset();
    m_recordView->hide();
    m_current = -1;
    m_hasBytes = true;
    m_bytes = m_layout->blankRecord();
    showBytes();
    updateTitle();
    updateStatus();
}

// With a file open the whole file is saved. Without one, the single record's bytes are written to
// a path that is asked for once and kept for later saves. The undo stack is marked clean only
// after a write that succeeded, so a failed save leaves the edits unsaved.
bool FieldWindow::save() {
    QString error;
    if (m_file) {
        if (!m_file->save(&error)) {
            QMessageBox::warning(this, QStringLiteral("Not Saved"), error);
            return false;
        }
        m_undo->setClean();
        // The edits were the file's own now; the table reads it afresh.
        m_records->recordChanged(m_current);
        m_recordView->viewport()->update();
        tellSaved(m_file->path());
        return true;
    }
    if (!m_hasBytes)
        return false;
    if (m_savedPath.isEmpty())
        m_savedPath = QFileDialog::getSaveFileName(this, QStringLiteral("Save Record"));
    if (m_savedPath.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and puts it in place of the target at commit. The tests
    // stop at the first failure, so a short write is never committed and the file that was there
    // stays whole.
    QSaveFile out(m_savedPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(m_bytes) != m_bytes.size() || !out.commit()) {
        QMessageBox::warning(
            this, QStringLiteral("Not Saved"),
            QStringLiteral("%1: cannot write: %2").arg(m_savedPath, out.errorString()));
        // The path is forgotten, so that the next save asks for another instead of failing on the
        // same one.
        m_savedPath.clear();
        return false;
    }
    m_undo->setClean();
    tellSaved(m_savedPath);
    return true;
}

void FieldWindow::tellSaved(const QString &path) {
    // What is saved is no longer marked as edited.
    m_unsaved.clear();
    showBytes();
    m_recordView->viewport()->update();
    m_saveStatus->setText(QStringLiteral("Saved to %1").arg(QFileInfo(path).fileName()));
    m_saveStatus->setToolTip(path);
    m_saveStatus->show();
}

// Before edits not saved are let go: true to go on (saved, or let go), false to stay.
bool FieldWindow::askToKeepEdits() {
    if (m_undo->isClean() || editsAreKept())
        return true;
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Unsaved Edits"),
        QStringLiteral("The records have edits that are not saved. Save them?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // A save that fails, or whose file dialog is cancelled, counts as staying: the caller must not
    // drop edits that were not written.
    if (answer == QMessageBox::Save)
        return save();
    return answer == QMessageBox::Discard;
}

void FieldWindow::closeEvent(QCloseEvent *event) {
    if (!askToKeepEdits()) {
        event->ignore();
        return;
    }
    rememberGeometry();
    QMainWindow::closeEvent(event);
}

void FieldWindow::chooseCopybook() {
    CopybookDialog dialog(m_copybookPath, m_layout->choice(), this);
    if (dialog.exec() == QDialog::Accepted)
        openCopybook(dialog.path(), dialog.choice());
}

// Without a layout the dialog is given a record length of 0; openRecords then refuses and asks for
// a copybook first.
void FieldWindow::chooseRecords() {
    RecordsDialog dialog(m_file ? m_file->path() : QString(),
                         m_layout->record() ? m_layout->record()->maxLength() : 0, this);
    if (dialog.exec() == QDialog::Accepted)
        openRecords(dialog.path(), dialog.framing(), dialog.recordLength());
}

void FieldWindow::dragEnterEvent(QDragEnterEvent *event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.front().isLocalFile())
        event->acceptProposedAction();
}

// A copybook by its name's ending; anything else is a file of records for the layout, framed
// as the one open, or fixed.
void FieldWindow::dropEvent(QDropEvent *event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return;
    event->acceptProposedAction();
    const QString path = urls.front().toLocalFile();
    // While no layout has been read, any file is tried as a copybook, since records could not be
    // opened without one. So "CUST.DAT" is taken for a copybook at first, and for records once a
    // layout is there.
    if (kCopybookSuffixes.contains(QFileInfo(path).suffix().toLower()) || !m_layout->record()) {
        openCopybook(path, m_layout->choice());
        return;
    }
    openRecords(path, m_file ? m_file->framing() : RecordFile::Framing::Fixed,
                m_layout->record()->maxLength());
}

// What the window shows: a file of records and its copybook, a copybook, or the CommArea
// it was given.
void FieldWindow::updateTitle() {
    const QString copybook = QFileInfo(m_copybookPath).fileName();
    QString title = QStringLiteral("CommArea Fields");
    if (m_file)
        title = copybook.isEmpty()
                    ? QFileInfo(m_file->path()).fileName()
                    : QStringLiteral("%1 — %2").arg(QFileInfo(m_file->path()).fileName(), copybook);
    else if (!copybook.isEmpty())
        title = copybook;
    // Edits that are kept elsewhere get no star, by the same test that lets askToKeepEdits pass
    // without a question.
    setWindowTitle(title +
                   (m_undo->isClean() || editsAreKept() ? QString() : QStringLiteral(" *")));
}
