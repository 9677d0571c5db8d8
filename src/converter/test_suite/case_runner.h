// SPDX-License-Identifier: MIT
#pragma once

#include "test_suite/test_case.h"

#include <runner/program_caller.h>

#include <functional>
#include <vector>

// The cases through the program, several at once, each call in a process of its own; what
// each one did is handed over in the cases' order, as soon as it and those before it are done.
namespace suite {

struct CaseRun {
    runner::CallOutcome outcome;
    QList<QByteArray> displays; // every line the program wrote, in order
    double seconds = 0;
};

struct RunSettings {
    QString module;
    QString program;
    double timeoutSeconds = 10;
    int jobs = 1;
};

using CaseDone = std::function<void(const TestCase &testCase, const CaseRun &run)>;

// Throws runner::CallError when the program cannot be run at all; no case is handed over
// after it.
void runCases(const std::vector<TestCase> &cases, const RunSettings &settings,
              const CaseDone &done);

} // namespace suite
