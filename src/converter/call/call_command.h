// SPDX-License-Identifier: MIT
#pragma once

#include "call/call_options.h"

// `commarea call`: each record of the input through a COBOL program and back. Returns the
// exit status (0 every call came back, 1 bad data or a call that ended otherwise). Throws
// converter::Failure for a bad copybook, runner::CallError for a program that cannot be run.
namespace call {

int run(const CallOptions &options);

} // namespace call
