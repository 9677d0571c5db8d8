// SPDX-License-Identifier: MIT
#include "runner/program_caller.h"

#include <cstring>

namespace runner {
namespace {

// Builds text such as "SIGSEGV (Segmentation fault)" for 11 on Linux; sigabbrev_np leaves out the
// SIG prefix, so it is added here.
QString signalName(int signal) {
    const char *abbreviation = sigabbrev_np(signal);
    const char *description = strsignal(signal);
    // Null for a number with no abbreviation, such as a real-time signal: the bare number is shown
    // instead.
    if (!abbreviation)
        return QString::number(signal);
    return QStringLiteral("SIG%1 (%2)")
        .arg(QLatin1StringView(abbreviation), QString::fromLocal8Bit(description));
}

} // namespace

namespace {

QString describeEnding(const QString &program, const CallOutcome &outcome) {
    QString text;
    switch (outcome.ending) {
    case Ending::Returned:
        text = QStringLiteral("%1 returned RETURN-CODE %2").arg(program).arg(outcome.returnCode);
        // An exception the program raised and survived is only mentioned; the ending stays
        // Returned.
        if (!outcome.lastException.isEmpty())
            text += QStringLiteral("; the last exception it raised: %1").arg(outcome.lastException);
        return text;
    case Ending::StoppedRun:
        return QStringLiteral("%1 ended the run by STOP RUN with RETURN-CODE %2")
            .arg(program)
            .arg(outcome.returnCode);
    case Ending::RuntimeError:
        // One arg call fills both places in a single pass, so a %1 or %2 inside the runtime's
        // message stays as it is.
        return QStringLiteral("%1 was stopped by the runtime: %2")
            .arg(program, outcome.runtimeMessage);
    case Ending::Signalled:
        return QStringLiteral("%1 was ended by signal %2").arg(program, signalName(outcome.signal));
    case Ending::TimedOut:
        return QStringLiteral("%1 did not end in time and was stopped").arg(program);
    case Ending::Cancelled:
        return QStringLiteral("%1 was cancelled").arg(program);
    }
    // Reached only when ending matches no case above; the text is then empty.
    return text;
}

} // namespace

QString describeOutcome(const QString &program, const CallOutcome &outcome) {
    QString text = describeEnding(program, outcome);
    // A distance, not a count of bytes written: one changed byte 8 before the start gives 8.
    // Checked whatever the ending, so it can follow a timeout too.
    if (outcome.bytesBeforeStart > 0)
        text += QStringLiteral("; it wrote before the start of the CommArea, %1 bytes before it")
                    .arg(outcome.bytesBeforeStart);
    if (outcome.bytesPastEnd > 0)
        text += QStringLiteral("; it wrote past the end of the CommArea, %1 bytes past it")
                    .arg(outcome.bytesPastEnd);
    return text;
}

// RETURN-CODE plays no part: a nonzero one still counts as normal, while a write outside the
// CommArea does not.
bool endedNormally(const CallOutcome &outcome) {
    return (outcome.ending == Ending::Returned || outcome.ending == Ending::StoppedRun) &&
           outcome.bytesBeforeStart == 0 && outcome.bytesPastEnd == 0;
}

} // namespace runner
