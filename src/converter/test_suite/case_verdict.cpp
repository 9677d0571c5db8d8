// SPDX-License-Identifier: MIT
#include "case_verdict.h"

#include "test_suite/case_fields.h"

#include <converter/text_escaping.h>

#include <QHash>

namespace suite {
namespace {

// A value as a case writes it: a number bare, text in quotes, null for one that does not read.
QString shown(const ExpectedField &field) {
    // Null is asked first, since a null field may still carry a value or the number mark.
    if (field.isNull)
        return QStringLiteral("null");
    if (field.number)
        return field.value;
    std::string quoted;
    converter::appendJsonString(quoted, field.value.toStdString());
    return QString::fromStdString(quoted);
}

// A field that does not read and one that holds null both become null here, so a case that expects
// null accepts either. The pointer is followed unchecked: judgeFields() has dealt with a missing
// field before it calls this.
ExpectedField actualField(const copybook::FieldText *text) {
    ExpectedField field;
    field.isNull = !text->error.isEmpty() || text->kind == copybook::ValueKind::Null;
    field.number = text->kind == copybook::ValueKind::Number;
    field.value = text->value;
    return field;
}

// Compares the fields that the case expects and no others, looking each up by its path in the
// decoded CommArea. With nothing expected the CommArea is not decoded at all.
void judgeFields(const TestCase &testCase, const CaseRun &run, const copybook::RecordCodec &codec,
                 Verdict &verdict) {
    if (testCase.expect.empty())
        return;
    const std::vector<copybook::FieldText> texts =
        copybook::fieldTexts(codec, run.outcome.commarea);
    // The map points into texts, which must therefore stay alive and unchanged while it is used.
    // The paths are decoded so that they match the form the case's paths have.
    QHash<QString, const copybook::FieldText *> byPath;
    for (const copybook::FieldText &text : texts)
        byPath.insert(decodedPath(text.name), &text);
    for (const ExpectedField &expected : testCase.expect) {
        const copybook::FieldText *text = byPath.value(expected.path);
        if (!text) {
            // A count in the CommArea that came back leaves the occurrence out.
            verdict.differences.push_back(
                {expected.path, shown(expected), QStringLiteral("no such occurrence")});
            continue;
        }
        const ExpectedField actual = actualField(text);
        // Two nulls agree whatever their values hold. Other values are compared as strings, so
        // 1.50 and 1.5 would differ, and whether a value is a number affects only how it is shown.
        if (actual.isNull != expected.isNull || (!actual.isNull && actual.value != expected.value))
            verdict.differences.push_back({expected.path, shown(expected), shown(actual)});
    }
}

// Whether the lines are found among the displayed ones in that order, others between them.
bool displayedInOrder(const QStringList &lines, const QList<QByteArray> &displayed) {
    // Counts the wanted lines met so far. For A, B among the displayed A, X, B it goes 1, 1, 2 and
    // the lines are found; among B, A it ends at 1 and they are not. No wanted lines are found at
    // once, and a line wanted twice must be displayed twice.
    qsizetype at = 0;
    for (const QByteArray &line : displayed) {
        if (at < lines.size() && QString::fromUtf8(line) == lines.at(at))
            ++at;
    }
    return at == lines.size();
}

} // namespace

// Three of the runner's endings share Error, a cancelled call among them, which is why CaseSaver
// turns that one away before it comes here.
Ending endingOf(const runner::CallOutcome &outcome) {
    switch (outcome.ending) {
    case runner::Ending::Returned:
        return Ending::GoBack;
    case runner::Ending::StoppedRun:
        return Ending::StopRun;
    case runner::Ending::TimedOut:
        return Ending::Timeout;
    case runner::Ending::RuntimeError:
    case runner::Ending::Signalled:
    case runner::Ending::Cancelled:
        break;
    }
    return Ending::Error;
}

// Gathers every kind of difference instead of stopping at the first. The order matters to
// CaseSaver, which reports the front one: a wrong ending comes before the fields that may differ
// because of it.
Verdict judge(const TestCase &testCase, const CaseRun &run, const copybook::RecordCodec &codec) {
    Verdict verdict;
    const Ending ending = endingOf(run.outcome);
    const bool normal = ending == Ending::GoBack || ending == Ending::StopRun;
    // A case that names no ending accepts goback and stop-run alike. One that names timeout passes
    // this check only when the call timed out.
    if (testCase.ends ? *testCase.ends != ending : !normal) {
        verdict.differences.push_back({QStringLiteral("ends"),
                                       testCase.ends ? QString(endingName(*testCase.ends))
                                                     : QStringLiteral("goback or stop-run"),
                                       QString(endingName(ending))});
    }
    if (testCase.returnCode && normal && *testCase.returnCode != run.outcome.returnCode) {
        verdict.differences.push_back({QStringLiteral("return-code"),
                                       QString::number(*testCase.returnCode),
                                       QString::number(run.outcome.returnCode)});
    }
    if (!displayedInOrder(testCase.displays, run.displays)) {
        verdict.differences.push_back({QStringLiteral("displays"),
                                       testCase.displays.join(QStringLiteral(" | ")),
                                       QStringLiteral("not displayed in that order")});
    }
    // A program that wrote outside its CommArea fails, however it ended.
    if (run.outcome.bytesBeforeStart > 0 || run.outcome.bytesPastEnd > 0) {
        // One entry covers both sides, and the end goes first: with 3 bytes past the end and 2
        // before the start, it tells of the 3.
        verdict.differences.push_back(
            {QStringLiteral("writes outside the CommArea"), QStringLiteral("none"),
             run.outcome.bytesPastEnd > 0
                 ? QStringLiteral("%1 bytes past its end").arg(run.outcome.bytesPastEnd)
                 : QStringLiteral("%1 bytes before its start").arg(run.outcome.bytesBeforeStart)});
    }
    // Done whatever the ending was, so a case that expects an error can still check what the
    // program left in its fields.
    judgeFields(testCase, run, codec, verdict);
    return verdict;
}

} // namespace suite
