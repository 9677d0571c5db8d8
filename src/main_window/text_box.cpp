// SPDX-License-Identifier: MIT
#include "main_window/text_box.h"

#include <QFocusEvent>

// Lets QLineEdit handle the event first, then emits lostFocus unless the window lost activation or
// a popup opened.
void TextBox::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        emit lostFocus(reason);
}
