// SPDX-License-Identifier: MIT
#pragma once

#include "test_suite/case_runner.h"

#include <converter/record_decoder.h>
#include <converter/record_plan.h>

#include <string>

// A case written again from what the program does now: its name and given fields as they
// were, the whole CommArea that came back as decode writes it as what it expects, with the
// RETURN-CODE, and how it ended when that was not by GOBACK or STOP RUN.
namespace suite {

class CaseRecorder {
public:
    explicit CaseRecorder(const converter::RecordPlan &plan);

    // The case's line; throws DataFailure when the CommArea that came back does not decode.
    std::string line(const TestCase &testCase, const CaseRun &run);

private:
    converter::RecordDecoder m_decoder;
};

} // namespace suite
