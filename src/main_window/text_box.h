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
    void lostFocus();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};
