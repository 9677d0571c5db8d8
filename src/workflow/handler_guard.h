// SPDX-License-Identifier: MIT
#pragma once

#include "platform/error_report.h"
#include "workflow/program.h"

// An object's handler as a slot for any signal, its arguments aside, that reports its own
// failure rather than letting it unwind through the signal.
template <class Object> auto guardedHandler(Object *object, void (Object::*handler)()) {
    return [object, handler] {
        platform::runHandler(QString::fromLatin1(kErrorReportTitle), [&] { (object->*handler)(); });
    };
}
