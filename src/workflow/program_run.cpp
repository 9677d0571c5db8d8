// SPDX-License-Identifier: MIT
#include "workflow/program_run.h"

#include "workflow/background_work.h"

// Runs one program call in the background and keeps its outcome for the owner to read. start()
// clears the result and hands the work to m_work, whose finished signal is passed on as this
// object's own; cancel() goes through m_work to the program's Cancel. The work fills m_result
// without a lock, so it may be read only after finished().
ProgramRun::ProgramRun(automation::Object program, QObject *parent)
    : QObject(parent), m_program(std::move(program)),
      m_work(new BackgroundWork(
          [this] {
              QVariant none;
              m_program.call(QStringLiteral("Cancel"), none);
          },
          this)) {
    connect(m_work, &BackgroundWork::finished, this, &ProgramRun::finished);
}

ProgramRun::~ProgramRun() {
    // The work reads the program: it ends before the program goes.
    delete m_work;
}

void ProgramRun::start(const QByteArray &commArea) {
    if (m_work->isRunning())
        return;
    m_result = Result();
    m_work->start([this, commArea] {
        // Call takes the buffer in this variant and leaves the program's version in it, which is
        // why it is read back afterwards.
        QVariant bytes = commArea;
        try {
            m_program.call(QStringLiteral("Call"), bytes);
            m_result.ran = true;
            m_result.commArea = bytes.toByteArray();
            m_result.ending = m_program.get(QStringLiteral("Ending")).toString();
            m_result.returnCode = qint16(m_program.get(QStringLiteral("ReturnCode")).toInt());
            m_result.outcome = m_program.get(QStringLiteral("Outcome")).toString();
            m_result.output = m_program.get(QStringLiteral("Output")).toString();
        } catch (const automation::Error &error) {
            m_result.error = error.description();
        }
    });
}

void ProgramRun::cancel() {
    m_work->cancel();
}

bool ProgramRun::isRunning() const {
    return m_work->isRunning();
}
