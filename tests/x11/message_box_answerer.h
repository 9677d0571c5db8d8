#pragma once

#include "xdotool.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

// Answers each message box the window opens with a real Enter key once the box has the
// keyboard focus, and keeps what each one showed. It runs from a timer because the box runs
// an event loop of its own while the test waits beneath it; by the time the box is active,
// the rest of the input that opened it (a button release) has reached the box's loop.
class MessageBoxAnswerer {
public:
    struct Shown {
        QString title;
        QString text;
    };

    MessageBoxAnswerer() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(10);
    }

    QList<Shown> shown;
    // Set when a box ignored Enter and had to be closed from here, so the test can go on.
    bool enterIgnored = false;

private:
    static constexpr qsizetype kMostBoxes = 10;

    void answer() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (box == m_answered) {
            if (m_sinceAnswered.hasExpired(20000)) {
                enterIgnored = true;
                box->done(QMessageBox::Ok);
            }
            return;
        }
        if (!box->isActiveWindow())
            return;
        // Boxes that keep opening as each one is answered would never let the test resume.
        if (shown.size() == kMostBoxes)
            qFatal("message boxes keep opening, the last titled %s",
                   qPrintable(box->windowTitle()));
        shown.append({box->windowTitle(), box->text()});
        m_answered = box;
        m_sinceAnswered.start();
        xdotool::key(QStringLiteral("Return"));
    }

    QTimer m_timer;
    QPointer<QMessageBox> m_answered;
    QElapsedTimer m_sinceAnswered;
};
