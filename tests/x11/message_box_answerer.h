// SPDX-License-Identifier: MIT
#pragma once

#include "xdotool.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Answers each message box the window opens with a real Enter key once the box has the
// keyboard focus, and keeps what each one showed. It runs from a timer because the box runs
// an event loop of its own while the test waits beneath it; by the time the box is active,
// the rest of the input that opened it (a button release) has reached the box's loop.
// A test may have something happen while the box is open (a click elsewhere, a key of the
// window manager's) and the box then be answered by a click on its OK button instead, which
// works wherever the focus went meanwhile, once the box stands where the screen shows it.
// The box is answered without waiting for whatever the window manager is still doing about
// what happened: the program copes with either order.
class MessageBoxAnswerer {
public:
    struct Shown {
        QString title;
        QString text;
    };
    enum class Answer { EnterKey, ClickOnOk };

    explicit MessageBoxAnswerer(std::function<bool()> meanwhile = {},
                                Answer answer = Answer::EnterKey)
        : m_meanwhile(std::move(meanwhile)), m_answer(answer) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(10);
    }

    QList<Shown> shown;
    // Set when a box ignored its answer and had to be closed from here, so the test can go on.
    bool answerIgnored = false;
    // Set when what was to happen meanwhile could not be done, or closed the box itself.
    bool meanwhileFailed = false;

private:
    static constexpr qsizetype kMostBoxes = 10;
    static constexpr int kAnswerTimeout = 20000;
    static constexpr int kSteadyLooks = 5;

    void tick() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            if (m_box && !m_answered)
                meanwhileFailed = true;
            m_box = nullptr;
            return;
        }
        if (box != m_box) {
            if (!box->isActiveWindow())
                return;
            // Boxes that keep opening as each one is answered would never let the test resume.
            if (shown.size() == kMostBoxes)
                qFatal("message boxes keep opening, the last titled %s",
                       qPrintable(box->windowTitle()));
            shown.append({box->windowTitle(), box->text()});
            m_box = box;
            m_answered = false;
            m_steadyLooks = 0;
            if (m_meanwhile && !m_meanwhile())
                meanwhileFailed = true;
            m_since.start();
            return;
        }
        if (!m_answered) {
            // A click needs the button where the screen shows it.
            if (m_answer == Answer::ClickOnOk && !placed(*box)) {
                if (m_since.hasExpired(kAnswerTimeout))
                    giveUp(box);
                return;
            }
            m_answered = true;
            m_since.start();
            const bool sent = m_answer == Answer::EnterKey
                                  ? xdotool::key(QStringLiteral("Return"))
                                  : xdotool::click(box->button(QMessageBox::Ok));
            if (!sent)
                qWarning("could not answer the box titled %s", qPrintable(box->windowTitle()));
            return;
        }
        if (m_since.hasExpired(kAnswerTimeout))
            giveUp(box);
    }

    // Whether the window system has the box where the program placed it, the same several
    // looks in a row: until a window manager has placed it, the box stands at the screen's
    // corner, and a click meant for its button lands beside it.
    bool placed(const QWidget &box) {
        const QPoint shownAt = box.mapToGlobal(QPoint());
        m_steadyLooks =
            shownAt == m_shownAt && shownAt == box.geometry().topLeft() ? m_steadyLooks + 1 : 0;
        m_shownAt = shownAt;
        return m_steadyLooks >= kSteadyLooks;
    }

    void giveUp(QMessageBox *box) {
        answerIgnored = true;
        box->done(QMessageBox::Ok);
    }

    std::function<bool()> m_meanwhile;
    Answer m_answer;
    QTimer m_timer;
    QPointer<QMessageBox> m_box;
    bool m_answered = false;
    QPoint m_shownAt;
    int m_steadyLooks = 0;
    QElapsedTimer m_since;
};
