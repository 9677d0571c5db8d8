// SPDX-License-Identifier: MIT
#pragma once

#include "test_suite/case_fields.h"
#include "test_suite/test_case.h"

#include <converter/json_line.h>
#include <converter/record_encoder.h>
#include <converter/record_plan.h>

#include <QString>
#include <QStringList>

#include <vector>

// Cases files: JSON lines, one case a line, each checked as it is read, its CommArea made
// from the record's initial bytes and its given fields. A line that is not a case throws
// UsageFailure naming the file and the line.
namespace suite {

class CaseFileReader {
public:
    // initial: the record's bytes before any field is given. keepBlanks: expected text is
    // compared as written, rather than without its trailing blanks.
    CaseFileReader(const converter::RecordPlan &plan, std::string initial, bool keepBlanks);

    std::vector<TestCase> read(const QString &path);
    // What the given fields' encoding warned of, a line each: characters the code page lacks.
    const QStringList &warnings() const { return m_warnings; }

private:
    TestCase readCase(const QString &file, std::int64_t line, std::string_view text);
    void readMember(TestCase &testCase, std::string_view key,
                    const converter::JsonLine::Value &value);
    void readExpect(TestCase &testCase, const converter::JsonLine::Value &value,
                    const QString &path);
    void expectField(TestCase &testCase, const QString &path,
                     const converter::JsonLine::Value &value);
    QByteArray commareaOf(const TestCase &testCase);
    [[noreturn]] void refuse(const QString &reason) const;

    const converter::RecordPlan &m_plan;
    QHash<QString, FieldPlace> m_places;
    bool m_keepBlanks;
    converter::RecordEncoder m_encoder;
    converter::JsonLine m_line;
    QString m_where; // "FILE: line N" of the line at hand
    QStringList m_warnings;
};

} // namespace suite
