// SPDX-License-Identifier: MIT
#include "case_saver.h"

#include "test_suite/case_verdict.h"

#include <converter/failure.h>
#include <converter/text_escaping.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace suite {
namespace {

// Turns a call that was already made into one line of a cases file. line() writes the record sent
// and the record that came back as JSON fields, then reads that line again and judges it against
// the same call. append() asks line() for the text before it looks at the file, so a case that is
// refused leaves the file as it was. The refusals written here go through refuse(), which throws
// UsageFailure and does not return.
[[noreturn]] void refuse(const QString &reason) {
    throw converter::UsageFailure(reason);
}

// How many bytes differ between the two records, and the first that does.
QString differingBytes(const QByteArray &made, const QByteArray &sent) {
    qsizetype first = -1;
    qsizetype count = 0;
    // The loop runs to the end of the longer record, so a byte that one of them lacks counts as
    // different: records of 4 and 6 bytes that agree in the first 4 give a count of 2 from offset
    // 4.
    for (qsizetype at = 0; at < std::max(made.size(), sent.size()); ++at) {
        if (at < made.size() && at < sent.size() && made.at(at) == sent.at(at))
            continue;
        if (first < 0)
            first = at;
        ++count;
    }
    if (count == 0)
        return {};
    return QStringLiteral("%1 bytes of the record sent, from offset %2, lie in no field the case "
                          "gives: it starts them as the copybook's VALUE clauses make them")
        .arg(count)
        .arg(first);
}

// The file's bytes as they are, none when it is not there yet.
QByteArray existing(const QString &path) {
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll() gives back what it got even when it fails part way. append() writes these bytes
    // out again as the whole file, so a short read taken for a full one would lose cases.
    if (file.error() != QFileDevice::NoError)
        refuse(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
    return bytes;
}

} // namespace

CaseSaver::CaseSaver(const converter::RecordPlan &plan, std::string initial)
    : m_plan(plan), m_initial(std::move(initial)), m_recorder(plan) {}

std::string CaseSaver::line(const QString &name, const QByteArray &sent,
                            const runner::CallOutcome &outcome) {
    // Cleared before the first check, so a case refused here does not leave the notes of the one
    // before it.
    m_notes.clear();
    if (name.trimmed().isEmpty())
        refuse(QStringLiteral("a case needs a name"));
    if (outcome.ending == runner::Ending::Cancelled)
        refuse(QStringLiteral("a call that was cancelled says nothing of the program"));
    std::string line = "{\"name\":";
    converter::appendJsonString(line, name.toStdString());
    try {
        line += ",\"given\":" + m_recorder.fields(sent, QStringLiteral("the record sent"));
        line += ",\"expect\":" +
                m_recorder.fields(outcome.commarea, QStringLiteral("the record that came back"));
    } catch (const converter::DataFailure &error) {
        refuse(QString::fromStdString(error.what()));
    }
    // A return code is written for these two endings alone, the same two for which judge()
    // compares it.
    const Ending ending = endingOf(outcome);
    if (ending == Ending::GoBack || ending == Ending::StopRun)
        line += ",\"return-code\":" + std::to_string(outcome.returnCode);
    line += std::string(",\"ends\":\"") + endingName(ending).data() + "\"}";

    CaseFileReader reader(m_plan, m_initial, false);
    const TestCase testCase = reader.readOne(QStringLiteral("the case"), line);
    // The displays stay empty, as the line written above names none. The outcome is judged whole,
    // so a call that wrote outside its CommArea is refused even when its fields agree.
    CaseRun run;
    run.outcome = outcome;
    const Verdict verdict = judge(testCase, run, m_plan.codec());
    if (!verdict.passed()) {
        const Difference &first = verdict.differences.front();
        refuse(QStringLiteral("the call cannot be a case that passes: %1: expected %2, actual %3")
                   .arg(first.what, first.expected, first.actual));
    }
    // The commarea of the case read back is what a later run would send. Where it differs from the
    // bytes really sent the case still stands, with a note.
    if (const QString note = differingBytes(testCase.commarea, sent); !note.isEmpty())
        m_notes << note;
    return line + '\n';
}

void CaseSaver::append(const QString &path, const QString &name, const QByteArray &sent,
                       const runner::CallOutcome &outcome) {
    const std::string added = line(name, sent, outcome);
    const QByteArray before = existing(path);
    if (!before.isEmpty()) {
        CaseFileReader reader(m_plan, m_initial, false);
        // Reading the cases that are there also shows that the file is one of this record before
        // anything is added. Names are compared as exact strings, so "pay" and "Pay" are two
        // cases.
        for (const TestCase &testCase : reader.read(path))
            if (testCase.name == name)
                refuse(QStringLiteral("%1: line %2 is a case named \"%3\" already")
                           .arg(path)
                           .arg(testCase.line)
                           .arg(name));
    }
    // QSaveFile replaces the file as a whole, so the old bytes have to be written again ahead of
    // the new line.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        refuse(QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()));
    QByteArray bytes = before;
    // Without this a last line that lacks its line end would run together with the new case into
    // one line that is not JSON.
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    bytes.append(added.data(), qsizetype(added.size()));
    // When the write falls short commit() is not reached, and QSaveFile drops its temporary file
    // and leaves the old one in place.
    if (file.write(bytes) != bytes.size() || !file.commit())
        refuse(QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()));
}

} // namespace suite
