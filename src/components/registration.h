// SPDX-License-Identifier: MIT
#pragma once

#include "platform/automation.h"

// Makes MoxBOS.Sample and Mox.Buffer creatable from the registry.
void registerComponents(automation::Registry &registry);
