// SPDX-License-Identifier: MIT
#include "workflow/record_window_calls.h"

#include "record_window/field_window.h"
#include "record_window/test_runs_entry.h"
#include "workflow/run_tests_dialog.h"

namespace {

const QString kProgramClass = QStringLiteral("Mox.Program");
const QString kTestSuiteClass = QStringLiteral("Mox.TestSuite");

} // namespace

CallProgramDialog::ProgramMaker programsFrom(automation::Registry registry) {
    return [registry = std::move(registry)] { return registry.create(kProgramClass); };
}

CallProgramDialog::ProgramMaker suitesFrom(automation::Registry registry) {
    return [registry = std::move(registry)] { return registry.create(kTestSuiteClass); };
}

void offerProgramCalls(FieldWindow &window, CallProgramDialog::ProgramMaker make,
                       CallProgramDialog::ProgramMaker suites) {
    window.offerProgramCalls([&window, make = std::move(make),
                              suites = std::move(suites)](const FieldWindow::ProgramCall &call) {
        CallProgramDialog::open(make, call.layout, call.record, call.keep, &window, suites);
    });
}

void offerTestRuns(FieldWindow &window, CallProgramDialog::ProgramMaker suites) {
    addTestRuns(window, [&window, suites = std::move(suites)](
                            const std::shared_ptr<const FieldLayout> &layout) {
        RunTestsDialog::open(suites, layout, &window);
    });
}
