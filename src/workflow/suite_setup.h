// SPDX-License-Identifier: MIT
#pragma once

#include "platform/automation.h"
#include "workflow/program_choice.h"

class FieldLayout;

// Tells a Mox.TestSuite the layout's copybook, record and dialect, the program that runs the
// cases, and the cases file.
void setUpSuite(const automation::Object &suite, const FieldLayout &layout,
                const ProgramChoice &program, const QString &casesFile);

// The cases file used last for the layout's record, or empty.
QString rememberedCasesFile(const FieldLayout *layout);
void rememberCasesFile(const FieldLayout *layout, const QString &path);
