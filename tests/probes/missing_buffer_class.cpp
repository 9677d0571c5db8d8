// SPDX-License-Identifier: MIT
#include "components/sample.h"
#include "platform/error_report.h"
#include "probes/report_box_closer.h"
#include "workflow/program.h"

// The program over a registry that has no buffer class.
int main(int argc, char **argv) {
    platform::Application app(argc, argv, QString::fromLatin1(kErrorReportTitle));
    closeReportBoxWhenShown(&app);
    automation::Registry registry;
    registry.add<Sample>(QString::fromLatin1(kSampleProgId));
    return runForm1(registry);
}
