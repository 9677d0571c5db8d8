// SPDX-License-Identifier: MIT
#pragma once

#include "test_suite/case_verdict.h"

#include <string>

// The report on standard output: a line for each case, "ok NAME" or "FAIL NAME" with what
// differs and what the program displayed under it, then "N passed, N failed".
namespace suite {

std::string caseReport(const TestCase &testCase, const CaseRun &run, const Verdict &verdict);
std::string summaryLine(int passed, int failed);

} // namespace suite
