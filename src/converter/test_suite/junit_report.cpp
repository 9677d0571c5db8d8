// SPDX-License-Identifier: MIT
#include "junit_report.h"

#include <converter/failure.h>

#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>

namespace suite {
namespace {

// XML 1.0 holds no control character but tab and line ends: a program may display any byte.
QString xmlText(QString text) {
    // The text is a copy, so the caller's stays as it was. Each character is replaced one for one:
    // a 0x07 in a displayed line becomes U+FFFD in the same place.
    for (QChar &c : text)
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            c = QChar::ReplacementCharacter;
    return text;
}

} // namespace

// Copies what the report needs, so the case and its run may go away afterwards; entries are
// written in the order they are added. Displays are cleaned for XML here, names and differences in
// write(). Each displayed line gets a line end, and a run that displayed nothing leaves the text
// empty.
void JunitReport::add(const TestCase &testCase, const CaseRun &run, const Verdict &verdict) {
    QString displays;
    for (const QByteArray &line : run.displays)
        displays += xmlText(QString::fromUtf8(line)) + u'\n';
    m_entries.push_back({testCase.name, testCase.file, run.seconds, verdict.differences, displays});
}

void JunitReport::write(const QString &path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw converter::UsageFailure(
            QStringLiteral("--junit: %1: cannot write: %2").arg(path, file.errorString()));
    // The totals are attributes of the opening tag, so they are worked out before any case is
    // written. A case counts once however many differences it has: cases with 0, 2 and 1
    // differences make 2 failures.
    const auto failures = std::count_if(m_entries.begin(), m_entries.end(), [](const Entry &entry) {
        return !entry.differences.empty();
    });
    // This adds up the cases' own times, so two cases of 3 seconds that ran at once count as 6.
    double seconds = 0;
    for (const Entry &entry : m_entries)
        seconds += entry.seconds;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("testsuites"));
    xml.writeStartElement(QStringLiteral("testsuite"));
    xml.writeAttribute(QStringLiteral("name"), m_program);
    xml.writeAttribute(QStringLiteral("tests"), QString::number(m_entries.size()));
    xml.writeAttribute(QStringLiteral("failures"), QString::number(failures));
    // A crash or a timeout that the case did not expect is a difference like any other, and so
    // counts among the failures.
    xml.writeAttribute(QStringLiteral("errors"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("time"), QString::number(seconds, 'f', 3));
    for (const Entry &entry : m_entries) {
        xml.writeStartElement(QStringLiteral("testcase"));
        xml.writeAttribute(QStringLiteral("name"), xmlText(entry.name));
        xml.writeAttribute(QStringLiteral("classname"), QFileInfo(entry.file).completeBaseName());
        xml.writeAttribute(QStringLiteral("time"), QString::number(entry.seconds, 'f', 3));
        if (!entry.differences.empty()) {
            QStringList lines;
            for (const Difference &difference : entry.differences)
                lines << xmlText(QStringLiteral("%1: expected %2, actual %3")
                                     .arg(difference.what, difference.expected, difference.actual));
            xml.writeStartElement(QStringLiteral("failure"));
            xml.writeAttribute(QStringLiteral("message"), lines.join(QStringLiteral("; ")));
            xml.writeCharacters(lines.join(u'\n'));
            xml.writeEndElement();
        }
        // Left out when the program displayed nothing.
        if (!entry.displays.isEmpty())
            xml.writeTextElement(QStringLiteral("system-out"), entry.displays);
        xml.writeEndElement();
    }
    // Closes the testsuite and testsuites elements, which are still open here.
    xml.writeEndDocument();
    // Write errors are not checked along the way but gathered by the writer and asked for once. If
    // there was one, commit() is not called and a report from an earlier run stays as it was.
    if (xml.hasError() || !file.commit())
        throw converter::DataFailure(
            QStringLiteral("--junit: %1: cannot write: %2").arg(path, file.errorString()));
}

} // namespace suite
