// SPDX-License-Identifier: MIT
#pragma once

#include "xdotool.h"

#include <QProcess>

// A window of another program, well away from Form1, for a click that takes the focus from
// the program under test. It lives as long as this object.
class AnotherWindow {
public:
    AnotherWindow() {
        m_process.start(QStringLiteral("xmessage"),
                        {QStringLiteral("-name"), QStringLiteral("another-window"),
                         QStringLiteral("-geometry"), QStringLiteral("300x120+800+700"),
                         QStringLiteral("another window")});
    }
    ~AnotherWindow() {
        m_process.kill();
        m_process.waitForFinished();
    }
    AnotherWindow(const AnotherWindow &) = delete;
    AnotherWindow &operator=(const AnotherWindow &) = delete;

    // Whether the window is on the screen, waiting for it a while. A search may meet a window
    // that another program is just destroying, and fail: it is tried again.
    bool shown() {
        if (!m_process.waitForStarted())
            return false;
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (xdotool::run({QStringLiteral("search"), QStringLiteral("--sync"),
                              QStringLiteral("--onlyvisible"), QStringLiteral("--classname"),
                              QStringLiteral("another-window")}))
                return true;
        }
        return false;
    }

    // A click inside the window, wherever the window manager framed it.
    bool click() {
        return xdotool::run({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--classname"), QStringLiteral("another-window"),
                             QStringLiteral("mousemove"), QStringLiteral("--window"),
                             QStringLiteral("%1"), QStringLiteral("20"), QStringLiteral("20"),
                             QStringLiteral("click"), QStringLiteral("1")});
    }

private:
    QProcess m_process;
};
