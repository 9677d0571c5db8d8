// SPDX-License-Identifier: MIT
#pragma once

#include "test_suite/case_runner.h"
#include "test_suite/test_case.h"

#include <copybook/record_codec.h>

#include <QString>

#include <vector>

// Whether a case's run did what the case expects, and where it did not.
namespace suite {

// One thing that differs: a field's path, "return-code", "ends" or "displays".
struct Difference {
    QString what;
    QString expected;
    QString actual;
};

struct Verdict {
    std::vector<Difference> differences;
    bool passed() const { return differences.empty(); }
};

// How the call ended, as a case names it.
Ending endingOf(const runner::CallOutcome &outcome);

Verdict judge(const TestCase &testCase, const CaseRun &run, const copybook::RecordCodec &codec);

} // namespace suite
