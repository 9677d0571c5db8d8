// SPDX-License-Identifier: MIT
// The record window's files: copybooks and records opened, chosen or dropped, and saved.
#include "record_window/field_window.h"

#include "record_window/field_model.h"
#include "record_window/file_actions.h"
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

void FieldWindow::tellSaved(const QString &path) {
    m_recordView->viewport()->update();
    m_saveStatus->setText(QStringLiteral("Saved to %1").arg(QFileInfo(path).fileName()));
    m_saveStatus->setToolTip(path);
    m_saveStatus->show();
}

void FieldWindow::closeEvent(QCloseEvent *event) {
    if (!m_files->askToKeepEdits()) {
        event->ignore();
        return;
    }
    rememberGeometry();
    QMainWindow::closeEvent(event);
}

void FieldWindow::dragEnterEvent(QDragEnterEvent *event) {
    if (FileActions::isFile(event->mimeData()))
        event->acceptProposedAction();
}

void FieldWindow::dropEvent(QDropEvent *event) {
    if (!FileActions::isFile(event->mimeData()))
        return;
    event->acceptProposedAction();
    m_files->openDropped(event->mimeData());
}

bool FieldWindow::openCopybook(const QString &path, const LayoutChoice &choice) {
    return m_files->openCopybook(path, choice);
}

bool FieldWindow::openRecords(const QString &path, RecordFile::Framing framing, int recordLength) {
    return m_files->openRecords(path, framing, recordLength);
}

bool FieldWindow::save() {
    return m_files->save();
}

bool FieldWindow::saveAs(const QString &path) {
    return m_files->saveAs(path);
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
