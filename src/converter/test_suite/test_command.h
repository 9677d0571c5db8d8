// SPDX-License-Identifier: MIT
#pragma once

#include "test_suite/suite_options.h"

// `commarea test`: a suite of CommArea cases through a COBOL program. Returns the exit
// status (0 every case passed, 1 one failed). Throws converter::Failure for a bad copybook or
// cases file, runner::CallError for a program that cannot be run.
namespace suite {

int run(const SuiteOptions &options);

} // namespace suite
