// SPDX-License-Identifier: MIT
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWindow>

#include <functional>

// Answers the next context menu that opens, once it is shown: notes its commands and, while it is
// still open, whatever the caller asks, then chooses a command as a user does (the command made
// active, then Return), or closes the menu with Esc when none is named or none has that text.
class ContextMenuAnswerer {
public:
    struct Command {
        QString text; // without its "&" marks
        bool enabled;
    };

    explicit ContextMenuAnswerer(QString choose = {}, std::function<void()> whileOpen = {})
        : m_choose(std::move(choose)), m_whileOpen(std::move(whileOpen)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(5);
    }

    bool answered() const { return m_answered; }
    QList<Command> commands;

private:
    void answer() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Once it is on the screen, as a user sees it: the window system hands the menu the
        // focus before it exposes it, and a menu closed before that hand-over arrives would
        // take the focus with it, leaving the window that opened it without.
        if (!menu || !menu->isVisible() || !menu->windowHandle() ||
            !menu->windowHandle()->isExposed())
            return;
        m_timer.stop();
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QString text = QString(action->text()).remove(u'&');
            commands.append({text, action->isEnabled()});
            if (!m_choose.isEmpty() && text == m_choose && action->isEnabled())
                chosen = action;
        }
        if (m_whileOpen)
            m_whileOpen();
        m_answered = true;
        if (chosen) {
            menu->setActiveAction(chosen);
            sendKey(menu, Qt::Key_Return);
        } else {
            sendKey(menu, Qt::Key_Escape);
        }
    }

    static void sendKey(QWidget *to, Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(to, &press);
    }

    QString m_choose;
    std::function<void()> m_whileOpen;
    bool m_answered = false;
    QTimer m_timer;
};
