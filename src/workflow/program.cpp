// SPDX-License-Identifier: MIT
#include "workflow/program.h"

#include "platform/error_report.h"
#include "workflow/form1.h"

int runForm1(const automation::Registry &registry) {
    try {
        Form1 form(registry);
        form.show();
        // Without a window manager nothing activates a new window, and keys go nowhere.
        form.activateWindow();
        return QApplication::exec();
    } catch (const automation::Error &error) {
        platform::reportFatalError(QString::fromLatin1(kErrorReportTitle), error.message());
    }
}
