// SPDX-License-Identifier: MIT
#include "workflow/background_work.h"

#include <QThread>

// Runs one piece of work at a time on its own thread: a non-null m_thread means work is under way,
// and the finished handler clears it before finished() goes out, so a listener may call start()
// again.
BackgroundWork::BackgroundWork(std::function<void()> cancel, QObject *parent)
    : QObject(parent), m_cancel(std::move(cancel)) {}

BackgroundWork::~BackgroundWork() {
    if (m_thread) {
        cancel();
        m_thread->wait();
        delete m_thread;
    }
}

void BackgroundWork::start(std::function<void()> work) {
    if (m_thread)
        return;
    m_thread = QThread::create(std::move(work));
    connect(m_thread, &QThread::finished, this, [this] {
        m_thread->deleteLater();
        m_thread = nullptr;
        emit finished();
    });
    m_thread->start();
}

void BackgroundWork::cancel() {
    if (m_thread)
        m_cancel();
}
