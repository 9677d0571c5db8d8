// SPDX-License-Identifier: MIT
#include "components/program.h"

#include "components/sample_commarea.h"
#include "platform/automation.h"
#include "runner/program_caller.h"
#include "runner/shipped_examples.h"

#include <algorithm>
#include <cstdint>

namespace {

// Runs a COBOL program through a ProgramCaller and turns the outcome into the texts and numbers
// that the properties show. Call checks its input, copies the settings into a request, gathers
// output lines while the program runs, and then stores the results. Cancel goes to the same
// caller, which is how it reaches a call that another thread is waiting on.
QString endingName(runner::Ending ending) {
    switch (ending) {
    case runner::Ending::Returned:
        return QStringLiteral("returned");
    case runner::Ending::StoppedRun:
        return QStringLiteral("stopped run");
    case runner::Ending::RuntimeError:
        return QStringLiteral("runtime error");
    case runner::Ending::Signalled:
        return QStringLiteral("signal");
    case runner::Ending::TimedOut:
        return QStringLiteral("timed out");
    case runner::Ending::Cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

} // namespace

Program::Program() : m_caller(std::make_unique<runner::ProgramCaller>()) {}

// Defined here, where ProgramCaller is complete, because the unique_ptr in the header sees only a
// forward declaration.
Program::~Program() = default;

QString Program::sampleModule() const {
    return runner::shippedExample(QStringLiteral("sampupd.so"));
}

QString Program::sampleCopybook() const {
    return ::sampleCopybook();
}

void Program::Call(QVariant &commArea) {
    automation::requireKind(commArea, QMetaType::fromType<QByteArray>(), QStringLiteral("Call"));
    // This check and the next throw before any result is changed, so a refused call leaves the
    // previous Ending and Output readable.
    if (m_name.trimmed().isEmpty())
        throw automation::Error(QStringLiteral("No program name is set"));
    if (m_timeoutSeconds <= 0)
        throw automation::Error(QStringLiteral("The timeout must be at least one second"));
    runner::CallRequest request;
    request.module = m_module;
    request.program = m_name.trimmed();
    request.commarea = commArea.toByteArray();
    request.timeoutSeconds = m_timeoutSeconds;
    // The caller hands on a bounded part of the output, so that this stays small whatever
    // the program writes.
    QStringList lines;
    const runner::CallOutcome outcome =
        m_caller->call(request, [&lines](const QByteArray &line, runner::OutputKind kind) {
            const QString text = QString::fromLocal8Bit(line);
            lines << (kind == runner::OutputKind::LeftOut ? QStringLiteral("[… %1 …]").arg(text)
                                                          : text);
        });
    // Reached only when the call returns; if it throws, the results of the previous call stay.
    m_ending = endingName(outcome.ending);
    // Clamped because the property is 16 bits wide: a code of 40000 reads as 32767 instead of
    // wrapping to -25536.
    m_returnCode = qint16(std::clamp<int>(outcome.returnCode, INT16_MIN, INT16_MAX));
    m_outcome = runner::describeOutcome(request.program, outcome);
    if (!outcome.warnings.isEmpty())
        m_outcome +=
            QStringLiteral("\nThe runtime warned: ") + outcome.warnings.join(QStringLiteral("; "));
    m_output = lines.join(QLatin1Char('\n'));
    commArea = outcome.commarea;
}

void Program::Cancel(QVariant &) {
    m_caller->cancel();
}
