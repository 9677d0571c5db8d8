// SPDX-License-Identifier: MIT
#include "workflow/program_run.h"

#include <QThread>

// Runs one program call at a time on a worker thread, with m_thread doubling as the sign that a
// call is under way. The worker fills m_result; its end is then queued to this object's thread,
// where m_thread is cleared before finished() is emitted, so a slot may start the next call at
// once.
ProgramRun::ProgramRun(automation::Object program, QObject *parent)
    : QObject(parent), m_program(std::move(program)) {}

ProgramRun::~ProgramRun() {
    if (m_thread) {
        cancel();
        m_thread->wait();
        delete m_thread;
    }
}

void ProgramRun::start(const QByteArray &commArea) {
    if (m_thread)
        return;
    m_result = Result();
    // Only the thread touches the result until it ends; finished() reads it afterwards.
    m_thread = QThread::create([this, commArea] {
        // The call takes this variable as the CommArea and leaves the program's result in it,
        // hence a local copy.
        QVariant bytes = commArea;
        try {
            m_program.call(QStringLiteral("Call"), bytes);
            m_result.ran = true;
            m_result.commArea = bytes.toByteArray();
            m_result.ending = m_program.get(QStringLiteral("Ending")).toString();
            m_result.outcome = m_program.get(QStringLiteral("Outcome")).toString();
            m_result.output = m_program.get(QStringLiteral("Output")).toString();
        } catch (const automation::Error &error) {
            m_result.error = error.description();
        }
    });
    connect(m_thread, &QThread::finished, this, [this] {
        m_thread->deleteLater();
        m_thread = nullptr;
        emit finished();
    });
    m_thread->start();
}

void ProgramRun::cancel() {
    if (!m_thread)
        return;
    QVariant none;
    m_program.call(QStringLiteral("Cancel"), none);
}
