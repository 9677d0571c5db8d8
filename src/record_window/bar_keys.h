// SPDX-License-Identifier: MIT
#pragma once

#include <QEvent>
#include <QKeyEvent>

// Esc in a bar of the window is the bar's own: its shortcut override is taken, so that no
// shortcut of the window hears it, and its press closes the bar.
namespace bar_keys {

// True for the press of Esc, which the bar then closes on.
inline bool escapePressed(QEvent *event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
        return false;
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    return event->type() == QEvent::KeyPress;
}

} // namespace bar_keys
