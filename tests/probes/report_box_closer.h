// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

// Stands in for the person in front of the error report: once the report's box is up,
// prints its title, its text and how many other windows are showing, then presses OK.
inline void closeReportBoxWhenShown(QObject *owner) {
    auto *timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        int otherWindows = 0;
        for (const QWidget *window : QApplication::topLevelWidgets())
            otherWindows += window != box && window->isVisible();
        std::printf("%s|%s|%d\n", qUtf8Printable(box->windowTitle()), qUtf8Printable(box->text()),
                    otherWindows);
        std::fflush(stdout);
        box->button(QMessageBox::Ok)->click();
    });
    timer->start(10);
}
