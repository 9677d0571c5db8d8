// SPDX-License-Identifier: MIT
#include "workflow/record_window_calls.h"

#include "record_window/field_window.h"

namespace {

// Connects a record window's program calls to the dialog that runs them, with a new component from
// the registry for each.
const QString kProgramClass = QStringLiteral("Mox.Program");

} // namespace

CallProgramDialog::ProgramMaker programsFrom(automation::Registry registry) {
    return [registry = std::move(registry)] { return registry.create(kProgramClass); };
}

void offerProgramCalls(FieldWindow &window, CallProgramDialog::ProgramMaker make) {
    window.offerProgramCalls(
        [&window, make = std::move(make)](const FieldWindow::ProgramCall &call) {
            // The maker is kept in the closure, so every call opened from this window can use it
            // again.
            CallProgramDialog::open(make, call.layout, call.record, call.keep, &window);
        });
}
