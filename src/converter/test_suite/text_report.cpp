// SPDX-License-Identifier: MIT
#include "text_report.h"

namespace suite {

// Builds the plain text of the test report and returns it as UTF-8, leaving the writing to the
// caller. A passing case takes one line; a failing one adds its differences, the program's
// displays and the runtime's messages, indented beneath it.
std::string caseReport(const TestCase &testCase, const CaseRun &run, const Verdict &verdict) {
    QString text = (verdict.passed() ? QStringLiteral("ok   ") : QStringLiteral("FAIL ")) +
                   testCase.name + u'\n';
    if (!verdict.passed()) {
        // The three-argument arg replaces the markers in one pass, so a "%1" inside a value stays
        // as it is.
        for (const Difference &difference : verdict.differences)
            text += QStringLiteral("    %1: expected %2, actual %3\n")
                        .arg(difference.what, difference.expected, difference.actual);
        for (const QByteArray &line : run.displays)
            text += QStringLiteral("    display: ") + QString::fromUtf8(line) + u'\n';
        if (!run.outcome.runtimeMessage.isEmpty())
            text += QStringLiteral("    runtime: ") + run.outcome.runtimeMessage.trimmed() + u'\n';
        for (const QString &warning : run.outcome.warnings)
            text += QStringLiteral("    runtime: ") + warning + u'\n';
    }
    return text.toStdString();
}

std::string summaryLine(int passed, int failed) {
    return QStringLiteral("%1 passed, %2 failed\n").arg(passed).arg(failed).toStdString();
}

} // namespace suite
