// SPDX-License-Identifier: MIT
#include "record_window/focus_reports.h"

#include "record_window/field_window.h"

#include <QAbstractItemView>
#include <QAccessible>

namespace {

QAccessible::UpdateHandler nextHandler = nullptr;
bool installed = false;

bool reportsAFocusItLacks(const QAccessibleEvent &event) {
    if (event.type() != QAccessible::Focus)
        return false;
    const auto *view = qobject_cast<const QAbstractItemView *>(event.object());
    return view && !view->hasFocus() && qobject_cast<const FieldWindow *>(view->window());
}

// Hands the event on as if this handler were not there: the default handling has no name of
// its own, so the handler before this one is put back while it runs.
void report(QAccessibleEvent *event) {
    if (reportsAFocusItLacks(*event))
        return;
    QAccessible::installUpdateHandler(nextHandler);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(report);
}

} // namespace

void focus_reports::keepToTheFocusedPane() {
    if (installed)
        return;
    installed = true;
    nextHandler = QAccessible::installUpdateHandler(report);
}
