// SPDX-License-Identifier: MIT
// The record window's Call Program…: the record shown is handed to the caller offered, and
// the bytes that come back, when kept, are an edit of that record like any other.
#include "record_window/field_window.h"

#include "record_window/record_edit.h"

#include <QAction>
#include <QMessageBox>
#include <QPointer>
#include <QUndoStack>

void FieldWindow::offerProgramCalls(ProgramCaller caller) {
    m_programCaller = std::move(caller);
    m_callProgram->setVisible(bool(m_programCaller));
    updateCallAction();
}

void FieldWindow::updateCallAction() {
    m_callProgram->setEnabled(m_programCaller && m_hasBytes);
}

void FieldWindow::callProgram() {
    if (!m_programCaller || !m_hasBytes)
        return;
    // The caller may keep what it is given for as long as its run takes: it reaches the
    // window only while the window is there.
    const QPointer<FieldWindow> window(this);
    const qint64 record = m_current;
    const QByteArray sent = m_bytes;
    m_programCaller({m_layout, sent, [window, record, sent](const QByteArray &returned) {
                         if (window)
                             window->keepReturned(record, sent, returned);
                     }});
}

void FieldWindow::keepReturned(qint64 record, const QByteArray &sent, const QByteArray &returned) {
    // Bytes made from a record that is no longer the one shown would undo whatever it became.
    if (record != m_current || sent != m_bytes) {
        QMessageBox::warning(this, QStringLiteral("Not Kept"),
                             QStringLiteral("The record changed while the program ran, so what "
                                            "the program returned was not kept."));
        return;
    }
    if (returned.size() != sent.size()) {
        QMessageBox::warning(this, QStringLiteral("Not Kept"),
                             QStringLiteral("The program returned %1 bytes for a record of %2, "
                                            "so they were not kept.")
                                 .arg(returned.size())
                                 .arg(sent.size()));
        return;
    }
    if (returned == sent)
        return;
    m_undo->push(new RecordEdit(*this, record, sent, returned, QStringLiteral("Call Program")));
}
