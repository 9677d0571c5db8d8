// SPDX-License-Identifier: MIT
#include "record_window/program_calls.h"

#include "record_window/record_document.h"
#include "record_window/record_edit.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QUndoStack>

// Hands the record shown to an offered program and turns what comes back into an undoable edit.
// The menu action, made by addTo and shown by offer, leads to call, which passes on the layout, a
// copy of the bytes and a callback. The callback leads to keepReturned, which checks the answer
// against the record as it then stands. addTo must run before offer, which uses the action
// unchecked.
ProgramCalls::ProgramCalls(RecordDocument &document, QWidget &window)
    : QObject(&window), m_document(document), m_window(window) {
    connect(&document, &RecordDocument::bytesChanged, this, &ProgramCalls::updateAction);
}

void ProgramCalls::addTo(QMenu *menu) {
    m_action = menu->addAction(QStringLiteral("Call &Program…"), this, &ProgramCalls::call);
    m_action->setObjectName(QStringLiteral("callProgram"));
    m_action->setVisible(false);
}

// An empty caller hides the action again.
void ProgramCalls::offer(Caller caller) {
    m_caller = std::move(caller);
    m_action->setVisible(bool(m_caller));
    updateAction();
}

void ProgramCalls::updateAction() {
    // bytesChanged can arrive before addTo has made the action.
    if (m_action)
        m_action->setEnabled(m_caller && m_document.hasBytes());
}

void ProgramCalls::call() {
    if (!m_caller || !m_document.hasBytes())
        return;
    // The caller may keep what it is given for as long as its run takes: it reaches the
    // window only while the window is there.
    const QPointer<ProgramCalls> calls(this);
    // The record's number and bytes are captured by value, so that keepReturned can compare them
    // with what is shown when the answer comes.
    const qint64 record = m_document.currentRecord();
    const QByteArray sent = m_document.recordBytes();
    m_caller({m_document.layout(), sent, [calls, record, sent](const QByteArray &returned) {
                  if (calls)
                      calls->keepReturned(record, sent, returned);
              }});
}

void ProgramCalls::keepReturned(qint64 record, const QByteArray &sent, const QByteArray &returned) {
    // Bytes made from a record that is no longer the one shown would undo whatever it became.
    if (record != m_document.currentRecord() || sent != m_document.recordBytes()) {
        QMessageBox::warning(&m_window, QStringLiteral("Not Kept"),
                             QStringLiteral("The record changed while the program ran, so what "
                                            "the program returned was not kept."));
        return;
    }
    // An answer of 99 bytes for a record of 100 is refused whole, neither padded nor cut.
    if (returned.size() != sent.size()) {
        QMessageBox::warning(&m_window, QStringLiteral("Not Kept"),
                             QStringLiteral("The program returned %1 bytes for a record of %2, "
                                            "so they were not kept.")
                                 .arg(returned.size())
                                 .arg(sent.size()));
        return;
    }
    // An unchanged record leaves no empty step on the undo stack.
    if (returned == sent)
        return;
    m_document.undoStack()->push(
        new RecordEdit(m_document, record, sent, returned, QStringLiteral("Call Program")));
}
