// SPDX-License-Identifier: MIT
#pragma once

#include "platform/automation.h"

// Makes MoxBOS.Sample, Mox.Buffer, Mox.Program and Mox.TestSuite creatable from the registry.
void registerComponents(automation::Registry &registry);
