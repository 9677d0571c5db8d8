// SPDX-License-Identifier: MIT
#include "record_window/edit_actions.h"

#include "record_window/record_document.h"
#include "record_window/record_views.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QUndoStack>

#include <algorithm>

// Fills a record window's edit menu and asks for the number of a record to go to. Undo and redo
// come from the document's own undo stack, copying goes to the views, and the number chosen goes
// back to the document. The window is the parent and so owns this object; the document and views
// are held by reference and must outlive its use.
EditActions::EditActions(RecordDocument &document, RecordViews &views, QWidget &window)
    : QObject(&window), m_document(document), m_views(views), m_window(window) {}

void EditActions::addTo(QMenu *menu) {
    // The stack enables these actions and adds the name of the edit to their text as it changes,
    // so nothing here has to update them.
    QAction *undo = m_document.undoStack()->createUndoAction(&m_window, QStringLiteral("&Undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_document.undoStack()->createRedoAction(&m_window, QStringLiteral("&Redo"));
    redo->setShortcut(QKeySequence::Redo);
    menu->addAction(undo);
    menu->addAction(redo);
    menu->addSeparator();
    QAction *copy = menu->addAction(QStringLiteral("Copy Bytes as &Hex"), &m_views,
                                    &RecordViews::copyBytesAsHex);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    QAction *goTo =
        menu->addAction(QStringLiteral("&Go to Record…"), this, &EditActions::chooseRecordNumber);
    goTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
}

void EditActions::chooseRecordNumber() {
    const RecordFile *file = m_document.recordFile();
    // Without records the dialog's range would run from 1 to 0.
    if (!file || file->count() == 0)
        return;
    bool chosen = false;
    // The user counts from 1 and the document from 0, hence the + 1 here and the - 1 below. The
    // dialog takes an int, so the largest number is capped at INT_MAX although the label gives the
    // full count.
    const int number = QInputDialog::getInt(
        &m_window, QStringLiteral("Go to Record"),
        QStringLiteral("Record (1 to %1):").arg(file->count()), int(m_document.currentRecord() + 1),
        1, int(std::min<qint64>(file->count(), INT_MAX)), 1, &chosen);
    if (chosen)
        m_document.showRecord(number - 1);
}
