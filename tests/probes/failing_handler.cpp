#include "platform/automation.h"
#include "platform/error_report.h"
#include "probes/report_box_closer.h"

#include <QTimer>

// A program whose event handler raises a component error.
int main(int argc, char **argv) {
    platform::Application app(argc, argv, QStringLiteral("Form1"));
    closeReportBoxWhenShown(&app);
    QTimer::singleShot(0, &app, [] { throw automation::Error(QStringLiteral("Handler failed")); });
    QApplication::exec();
    return 0;
}
