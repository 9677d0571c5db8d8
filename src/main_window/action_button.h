// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

// A push button that Enter (Return or the keypad's Enter) presses while it has the focus, as
// Space does: down on the key's press, clicked on its release. It is never a default button, so
// Enter elsewhere in the window presses nothing.
class ActionButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};
