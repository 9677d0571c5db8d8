// SPDX-License-Identifier: MIT
#pragma once

#include "platform/automation.h"
#include "workflow/call_program_dialog.h"

class FieldWindow;

// New Mox.Programs from the registry, one each call.
CallProgramDialog::ProgramMaker programsFrom(automation::Registry registry);
// New Mox.TestSuites from the registry, one each use.
CallProgramDialog::ProgramMaker suitesFrom(automation::Registry registry);

// Gives the record window its Call Program…: the record it shows goes through a program from
// make, in the dialog that Form1's CommArea uses, over the window; Keep makes what comes back
// an edit of that record. With suites, a call that came back can be saved as a test case.
void offerProgramCalls(FieldWindow &window, CallProgramDialog::ProgramMaker make,
                       CallProgramDialog::ProgramMaker suites = {});

// Gives the record window its Tools ▸ Run Tests…: a cases file of its record run through a
// suite from suites, with the program chosen for the record in Call Program….
void offerTestRuns(FieldWindow &window, CallProgramDialog::ProgramMaker suites);
