// SPDX-License-Identifier: MIT
#include "components/registration.h"
#include "platform/error_report.h"
#include "shell/command_line.h"
#include "shell/display_failure.h"
#include "shell/identity.h"
#include "workflow/program.h"

#include <memory>

int main(int argc, char **argv) {
    setProgramIdentity();
    if (const auto answered = answerCommandLine(argc, argv))
        return *answered;

    auto displayFailure = std::make_unique<DisplayFailureReport>();
    platform::Application app(argc, argv, QString::fromLatin1(kErrorReportTitle));
    displayFailure.reset();
    setDesktopIdentity();

    automation::Registry registry;
    registerComponents(registry);
    try {
        return runForm1(registry);
    } catch (...) {
        platform::reportFatalError(QString::fromLatin1(kErrorReportTitle),
                                   platform::currentExceptionMessage());
    }
}
