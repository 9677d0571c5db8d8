// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// The message box that refuses a text box's entry, and the focus going back into that text
// box once the box has closed. A window manager may do what it likes meanwhile: activate the
// window for a click on it although the box is modal, give the focus to another window, or
// hand the focus back to the window's frame rather than to the window. The focus return
// follows the window system until it has really given the window the focus again, and then
// tells assistive technology where the focus is, as it does whenever the window is activated.
class RefusalBox : public QObject {
    Q_OBJECT

public:
    explicit RefusalBox(QWidget *window);

    // Shows the box over the window and waits until the user closes it, then puts the focus
    // back into the field. When the focus left the field for a mouse press that is still on
    // its way to its control, that press is swallowed, so that it clicks nothing.
    void refuse(QWidget *field, const QString &prompt, const QString &title, bool leftByPress);

    // Set while the focus goes back, so that the control it had moved to does not run its
    // own handler as it loses the focus again.
    bool returningFocus() const { return m_returningFocus; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void returnFocus(QWidget *field);
    void focusWindowChanged(QWindow *focusWindow);
    void announceFocus(QWidget *field);

    QWidget *m_window;
    bool m_returningFocus = false;
    // The field whose focus return the window system has yet to confirm.
    QPointer<QWidget> m_awaitingConfirmation;
    bool m_activationAskedAgain = false;
};
