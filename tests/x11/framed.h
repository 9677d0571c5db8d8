// SPDX-License-Identifier: MIT
#pragma once

#include <QTest>
#include <QWidget>

// Whether a window manager, if one runs, has framed and placed the window, waiting for it a
// while: until then it may still move the window, and a click meant for a control lands
// beside it.
inline bool framed(const QWidget &window, int timeout) {
    if (qEnvironmentVariableIsEmpty("COMMAREA_WINDOW_MANAGER"))
        return true;
    QRect last;
    int steady = 0;
    return QTest::qWaitFor(
        [&] {
            const QRect frame = window.frameGeometry();
            steady = frame == last && frame != window.geometry() ? steady + 1 : 0;
            last = frame;
            return steady == 5;
        },
        timeout);
}
