#include "components/registration.h"
#include "platform/error_report.h"
#include "workflow/program.h"

int main(int argc, char **argv) {
    platform::Application app(argc, argv, QString::fromLatin1(kErrorReportTitle));
    automation::Registry registry;
    registerComponents(registry);
    return runForm1(registry);
}
