// SPDX-License-Identifier: MIT
// The record window's files: copybooks and records opened, chosen or dropped, and saved.
#include "record_window/field_window.h"

#include "record_window/field_model.h"
#include "record_window/file_problem.h"
#include "record_window/open_dialogs.h"
#include "record_window/record_columns.h"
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
#include <QTableView>
#include <QUndoStack>

#include <utility>

namespace {

const QStringList kCopybookSuffixes = {QStringLiteral("cpy"), QStringLiteral("cob"),
                                       QStringLiteral("cbl"), QStringLiteral("copy")};

} // namespace

void FieldWindow::chooseRecordNumber() {
    const RecordFile *file = recordFile();
    if (!file || file->count() == 0)
        return;
    bool chosen = false;
    const int number = QInputDialog::getInt(
        this, QStringLiteral("Go to Record"),
        QStringLiteral("Record (1 to %1):").arg(file->count()), int(currentRecord() + 1), 1,
        int(std::min<qint64>(file->count(), INT_MAX)), 1, &chosen);
    if (chosen)
        goToRecord(number);
}

bool FieldWindow::openCopybook(const QString &path, const LayoutChoice &choice) {
    auto layout = FieldLayout::fromFile(path, choice);
    if (!layout->record()) {
        QMessageBox::warning(this, QStringLiteral("Copybook Not Read"), layout->error());
        return false;
    }
    if (!askToKeepEdits())
        return false;
    m_document->useCopybook(path, std::move(layout));
    // The file of records open is read again in the new layout, or let go.
    if (const RecordFile *file = recordFile()) {
        const QString records = file->path();
        if (!openRecords(records, file->framing(), this->layout()->record()->maxLength()))
            m_document->closeRecords();
        return true;
    }
    // A record of the new layout, blank until one is read.
    m_document->showBlankRecord();
    return true;
}

bool FieldWindow::openRecords(const QString &path, RecordFile::Framing framing, int recordLength) {
    if (!layout()->record()) {
        QMessageBox::warning(this, QStringLiteral("Records Not Read"),
                             QStringLiteral("Open a copybook first: %1").arg(layout()->error()));
        return false;
    }
    QString error = unreadableFile(path);
    std::unique_ptr<RecordFile> file =
        error.isEmpty() ? RecordFile::open(path, framing, recordLength, &error) : nullptr;
    if (!file) {
        QMessageBox::warning(this, QStringLiteral("Records Not Read"), error);
        return false;
    }
    if (!askToKeepEdits())
        return false;
    m_document->useRecords(std::move(file));
    return true;
}

// The table of another file of records, or none.
void FieldWindow::useRecordModel() {
    RecordTableModel *records = recordModel();
    m_recordView->setModel(records);
    if (!records) {
        m_recordView->hide();
        return;
    }
    connect(records, &RecordTableModel::refused, this,
            [this](const QModelIndex &index, const QString &reason) {
                refuse(m_recordView, index, reason);
            });
    m_recordView->verticalHeader()->setDefaultSectionSize(m_recordView->fontMetrics().height() + 6);
    // The columns as the user left them for this record of this copybook.
    const QString copybook = m_document->copybookPath();
    m_columns->useModel(
        QFileInfo(copybook.isEmpty() ? layout()->fileName() : copybook).absoluteFilePath() + u'|' +
        layout()->record()->name());
    connect(m_recordView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FieldWindow::recordCellChosen);
    m_recordView->show();
    m_columnsFitted = false;
}

bool FieldWindow::save() {
    if (!recordFile()) {
        if (!m_document->hasBytes())
            return false;
        if (m_document->savePath().isEmpty())
            m_document->setSavePath(
                QFileDialog::getSaveFileName(this, QStringLiteral("Save Record")));
    }
    QString error;
    return tellNotSaved(m_document->save(&error), error);
}

bool FieldWindow::saveAs(const QString &path) {
    QString error;
    return tellNotSaved(m_document->saveAs(path, &error), error);
}

bool FieldWindow::tellNotSaved(bool saved, const QString &error) {
    if (!saved && !error.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Not Saved"), error);
    return saved;
}

void FieldWindow::tellSaved(const QString &path) {
    m_recordView->viewport()->update();
    m_saveStatus->setText(QStringLiteral("Saved to %1").arg(QFileInfo(path).fileName()));
    m_saveStatus->setToolTip(path);
    m_saveStatus->show();
}

// Before edits not saved are let go: true to go on (saved, or let go), false to stay.
bool FieldWindow::askToKeepEdits() {
    if (!m_document->hasUnsavedEdits())
        return true;
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Unsaved Edits"),
        QStringLiteral("The records have edits that are not saved. Save them?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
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
    CopybookDialog dialog(m_document->copybookPath(), layout()->choice(), this);
    if (dialog.exec() == QDialog::Accepted)
        openCopybook(dialog.path(), dialog.choice());
}

void FieldWindow::chooseRecords() {
    RecordsDialog dialog(recordFile() ? recordFile()->path() : QString(),
                         layout()->record() ? layout()->record()->maxLength() : 0, this);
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
    if (kCopybookSuffixes.contains(QFileInfo(path).suffix().toLower()) || !layout()->record()) {
        openCopybook(path, layout()->choice());
        return;
    }
    openRecords(path, recordFile() ? recordFile()->framing() : RecordFile::Framing::Fixed,
                layout()->record()->maxLength());
}

// What the window shows: a file of records and its copybook, a copybook, or the CommArea
// it was given.
void FieldWindow::updateTitle() {
    const QString copybook = QFileInfo(m_document->copybookPath()).fileName();
    QString title = QStringLiteral("CommArea Fields");
    if (const RecordFile *file = recordFile())
        title = copybook.isEmpty()
                    ? QFileInfo(file->path()).fileName()
                    : QStringLiteral("%1 — %2").arg(QFileInfo(file->path()).fileName(), copybook);
    else if (!copybook.isEmpty())
        title = copybook;
    setWindowTitle(title + (m_document->hasUnsavedEdits() ? QStringLiteral(" *") : QString()));
}
