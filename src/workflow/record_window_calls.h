// SPDX-License-Identifier: MIT
#pragma once

#include "platform/automation.h"
#include "workflow/call_program_dialog.h"

class FieldWindow;

// New Mox.Programs from the registry, one each call.
CallProgramDialog::ProgramMaker programsFrom(automation::Registry registry);

// Gives the record window its Call Program…: the record it shows goes through a program from
// make, in the dialog that Form1's CommArea uses, over the window; Keep makes what comes back
// an edit of that record.
void offerProgramCalls(FieldWindow &window, CallProgramDialog::ProgramMaker make);
