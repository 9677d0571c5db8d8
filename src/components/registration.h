// SPDX-License-Identifier: MIT
#pragma once

#include "platform/automation.h"

// Makes MoxBOS.Sample, Mox.Buffer and Mox.Program creatable from the registry.
void registerComponents(automation::Registry &registry);
