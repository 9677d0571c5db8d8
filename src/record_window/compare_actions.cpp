// SPDX-License-Identifier: MIT
#include "record_window/compare_actions.h"

#include "record_window/compare_window.h"
#include "record_window/file_problem.h"
#include "record_window/record_document.h"
#include "record_window/record_table_model.h"
#include "record_window/record_views.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>

#include <set>

// Opens compare windows for a record window from two menu entries. The menu slots gather what to
// compare, by file dialog, table selection or number prompt, and hand over to compareWithFile or
// compareRecords, which check the document themselves and so can also be called directly. A
// refusal is told in a message box and gives nullptr; cancelling a dialog does nothing. The
// document, views and window are held by reference and must stay alive as long as the actions can
// be used.
CompareActions::CompareActions(const RecordDocument &document, const RecordViews &views,
                               QWidget &window)
    : QObject(&window), m_document(document), m_views(views), m_window(window) {}

void CompareActions::addTo(QMenu *tools) {
    QAction *file =
        tools->addAction(QStringLiteral("Compare With &File…"), this, &CompareActions::chooseFile);
    file->setObjectName(QStringLiteral("compareWithFile"));
    QAction *records =
        tools->addAction(QStringLiteral("Compare &Records…"), this, &CompareActions::chooseRecords);
    records->setObjectName(QStringLiteral("compareRecords"));
}

void CompareActions::tell(const QString &text) const {
    QMessageBox::information(&m_window, QStringLiteral("Compare"), text);
}

// The compare window deletes itself when closed, so the pointer returned is good only while it
// stays open.
CompareWindow *CompareActions::opened(CompareWindow *compare) {
    compare->show();
    compare->activateWindow();
    compare->pane(RecordPair::Side::A)->setFocus(Qt::OtherFocusReason);
    return compare;
}

CompareWindow *CompareActions::compareWithFile(const QString &path) {
    const RecordFile *mine = m_document.recordFile();
    if (!mine || !m_document.layout()->record()) {
        tell(QStringLiteral("Open a file of records first."));
        return nullptr;
    }
    // The file is opened only when unreadableFile reports nothing, and both steps leave their
    // reason in the same string, so one message serves for either.
    QString error = unreadableFile(path);
    std::unique_ptr<RecordFile> other =
        error.isEmpty() ? RecordFile::open(path, mine->framing(), mine->recordLength(), &error)
                        : nullptr;
    if (!other) {
        tell(error);
        return nullptr;
    }
    // The records as they stand now, edits and all, read apart from the window's own.
    return opened(
        new CompareWindow(m_document.layout(), mine->snapshot(), std::move(other), &m_window));
}

CompareWindow *CompareActions::compareRecords(qint64 a, qint64 b) {
    const RecordFile *file = m_document.recordFile();
    if (!file || !m_document.layout()->record()) {
        tell(QStringLiteral("Open a file of records first."));
        return nullptr;
    }
    for (const qint64 record : {a, b})
        if (record < 0 || record >= file->count()) {
            tell(QStringLiteral("%1 holds no record %2.")
                     .arg(QFileInfo(file->path()).fileName())
                     .arg(record + 1));
            return nullptr;
        }
    const auto name = [](qint64 record) { return QStringLiteral("Record %1").arg(record + 1); };
    return opened(new CompareWindow(m_document.layout(), file->record(a), name(a), file->record(b),
                                    name(b), &m_window));
}

void CompareActions::chooseFile() {
    const RecordFile *mine = m_document.recordFile();
    if (!mine) {
        tell(QStringLiteral("Open a file of records first."));
        return;
    }
    const QString path = QFileDialog::getOpenFileName(
        &m_window, QStringLiteral("Compare With File"), QFileInfo(mine->path()).path());
    if (!path.isEmpty())
        compareWithFile(path);
}

void CompareActions::chooseRecords() {
    const RecordFile *file = m_document.recordFile();
    if (!file || file->count() == 0) {
        tell(QStringLiteral("Open a file of records first."));
        return;
    }
    // The selection lists cells, so a row selected across gives its record once per column. The
    // set reduces these to distinct records in ascending order, which makes the lower number side
    // A.
    std::set<qint64> selected;
    if (const QItemSelectionModel *selection = m_views.recordView()->selectionModel())
        for (const QModelIndex &cell : selection->selectedIndexes())
            selected.insert(m_document.recordModel()->recordOf(cell.row()));
    if (selected.size() == 2) {
        compareRecords(*selected.begin(), *selected.rbegin());
        return;
    }
    const qint64 current = std::max<qint64>(m_document.currentRecord(), 0);
    // The input dialog works in int, so a larger count is cut to INT_MAX.
    const int last = int(std::min<qint64>(file->count(), INT_MAX));
    bool chosen = false;
    // The numbers shown count from 1 and current from 0, so current + 2 proposes the record after
    // the current one, capped at the last. With current 4 of 10 records the prompt names record 5
    // and offers 6; taking 6 compares records 4 and 5 counted from 0.
    const int other = QInputDialog::getInt(
        &m_window, QStringLiteral("Compare Records"),
        QStringLiteral("Compare record %1 with record (1 to %2):").arg(current + 1).arg(last),
        int(std::min<qint64>(current + 2, last)), 1, last, 1, &chosen);
    if (chosen)
        compareRecords(current, other - 1);
}
