// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <functional>

class QThread;

// Work on a thread of its own, so that the window stays live while it runs; finished() comes
// on the thread that started it. Only the work touches what it fills until finished().
class BackgroundWork : public QObject {
    Q_OBJECT

public:
    // cancel: what ends the work under way, called from the thread that started it.
    explicit BackgroundWork(std::function<void()> cancel, QObject *parent = nullptr);
    // Cancels work still under way and waits for its end.
    ~BackgroundWork() override;

    // Starts the work, unless some is under way.
    void start(std::function<void()> work);
    void cancel();
    bool isRunning() const { return m_thread != nullptr; }

signals:
    void finished();

private:
    std::function<void()> m_cancel;
    QThread *m_thread = nullptr;
};
