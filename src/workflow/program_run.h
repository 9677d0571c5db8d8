// SPDX-License-Identifier: MIT
#pragma once

#include "platform/automation.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class BackgroundWork;

// One call of a Mox.Program on a thread of its own, so that the window stays live while the
// program runs; finished() comes on the thread that started it.
class ProgramRun : public QObject {
    Q_OBJECT

public:
    struct Result {
        bool ran = false;    // the program ran; false: it could not be run, and error says why
        QByteArray commArea; // what it left
        QString ending;      // as Mox.Program's Ending names it
        qint16 returnCode = 0;
        QString outcome;
        QString output;
        QString error;
    };

    explicit ProgramRun(automation::Object program, QObject *parent = nullptr);
    // Cancels a call still under way and waits for its end.
    ~ProgramRun() override;

    void start(const QByteArray &commArea);
    void cancel();
    bool isRunning() const;
    // What the last call came to; read once finished() has come.
    const Result &result() const { return m_result; }

signals:
    void finished();

private:
    automation::Object m_program;
    BackgroundWork *m_work;
    Result m_result;
};
