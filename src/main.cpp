#include "components/registration.h"
#include "platform/error_report.h"

int main(int argc, char **argv) {
    platform::Application app(argc, argv, QStringLiteral("Form1"));
    automation::Registry registry;
    registerComponents(registry);
    return 0;
}
