// SPDX-License-Identifier: MIT
#include "record_window/test_runs_entry.h"

#include "record_window/field_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Adds an entry to the window's Tools menu that hands the window's layout to a runner each time it
// is triggered.
const QString kToolsTitle = QStringLiteral("&Tools");

// The window's Tools menu, made when it has none.
QMenu *toolsMenu(FieldWindow &window) {
    for (QAction *entry : window.menuBar()->actions())
        if (entry->menu() && entry->text() == kToolsTitle)
            return entry->menu();
    return window.menuBar()->addMenu(kToolsTitle);
}

} // namespace

void addTestRuns(FieldWindow &window, TestRunner runner) {
    QAction *entry = toolsMenu(window)->addAction(QStringLiteral("Run &Tests…"));
    entry->setObjectName(QStringLiteral("runTests"));
    // The window is the connection's context, so the captured reference is not used once the
    // window is gone. The layout is asked for at each trigger, not kept from now.
    QObject::connect(entry, &QAction::triggered, &window,
                     [&window, runner = std::move(runner)] { runner(window.layout()); });
}
