// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>

// A one-line text box that reports when the focus leaves it for another control of its window.
// The window merely becoming inactive (a message box, another application, the box's own
// context menu) is not such a move, so it is not reported.
class TextBox : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

signals:
    // How the focus left: by Tab, by a click (MouseFocusReason), or moved by the program.
    void lostFocus(Qt::FocusReason reason);

protected:
    void focusOutEvent(QFocusEvent *event) override;
};
