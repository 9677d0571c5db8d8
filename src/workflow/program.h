// SPDX-License-Identifier: MIT
#pragma once

#include "platform/automation.h"

// Opens Form1 over the components of the registry and runs the event loop until the
// window closes. A failure of a component, at start-up or later, is reported and ends
// the program with status 1.
int runForm1(const automation::Registry &registry);

// The title of the error report.
inline constexpr auto kErrorReportTitle = "Form1";
