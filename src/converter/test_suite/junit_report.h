// SPDX-License-Identifier: MIT
#pragma once

#include "test_suite/case_verdict.h"

#include <QString>

#include <vector>

// The results as JUnit XML, the form CI systems read: a testsuite for the program, a
// testcase for each case (its file as its class), a failure's differences in its message and
// the program's displays in system-out.
namespace suite {

class JunitReport {
public:
    explicit JunitReport(QString program) : m_program(std::move(program)) {}

    void add(const TestCase &testCase, const CaseRun &run, const Verdict &verdict);
    // Written aside and renamed into place; throws DataFailure when it cannot be.
    void write(const QString &path) const;

private:
    struct Entry {
        QString name;
        QString file;
        double seconds;
        std::vector<Difference> differences;
        QString displays;
    };
    QString m_program;
    std::vector<Entry> m_entries;
};

} // namespace suite
