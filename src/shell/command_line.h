// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

// Answers --help, --version and a command line in error without opening a window, and so
// without a display. Returns the exit status when answered; nothing when the window is to run.
// The program takes no arguments of its own beyond those two; Qt's own options pass through.
std::optional<int> answerCommandLine(int &argc, char **argv);
