// SPDX-License-Identifier: MIT
#pragma once

#include "inspect/inspect_options.h"

// `commarea inspect FILE [COPYBOOK]`: what a file of records most likely is.
namespace inspect {

// Prints what the file most likely is, and with a copybook its check and the decode command
// that reads the file, as decodeRefusal takes it. Returns the exit status: 0 when the framing
// is told, 1 when it is not. Throws converter::Failure for a copybook that does not read or a
// file that cannot be.
int run(const InspectOptions &options, const DecodeCheck &decodeRefusal);

} // namespace inspect
