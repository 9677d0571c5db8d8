// SPDX-License-Identifier: MIT
#include "workflow/refusal_box.h"

#include "workflow/message_box.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace {

// Swallows the next mouse press anywhere in the program, then removes itself.
class NextPressSwallower : public QObject {
public:
    explicit NextPressSwallower(QObject *parent) : QObject(parent) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        deleteLater();
        qApp->removeEventFilter(this);
        return true;
    }
};

// While a refusal hands the focus back, the control that the departure was heading for is
// still reported as focused by the code that was moving the focus there; a screen reader
// would then speak that control. Focus reports for a control without the focus are dropped
// until the refusal has told where the focus really is.
QAccessible::UpdateHandler previousUpdateHandler = nullptr;

void dropStaleFocusReports(QAccessibleEvent *event) {
    if (event->type() == QAccessible::Focus && event->object() != QApplication::focusWidget())
        return;
    QAccessible::installUpdateHandler(previousUpdateHandler);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(dropStaleFocusReports);
}

} // namespace

RefusalBox::RefusalBox(QWidget *window) : QObject(window), m_window(window) {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &RefusalBox::focusWindowChanged);
    window->installEventFilter(this);
}

void RefusalBox::refuse(QWidget *field, const QString &prompt, const QString &title,
                        bool leftByPress) {
    showMessageBox(m_window, title, prompt);
    // A press that took the focus from the field is still on its way to its control; it must
    // not click a button once the focus is back in the field.
    if (leftByPress)
        new NextPressSwallower(this);
    previousUpdateHandler = QAccessible::installUpdateHandler(dropStaleFocusReports);
    returnFocus(field);
    // Once the departure that led here has run its course.
    QMetaObject::invokeMethod(
        this,
        [this, field = QPointer<QWidget>(field)] {
            QAccessible::installUpdateHandler(previousUpdateHandler);
            if (field && QApplication::focusWidget() == field)
                announceFocus(field);
        },
        Qt::QueuedConnection);
}

void RefusalBox::returnFocus(QWidget *field) {
    m_returningFocus = true;
    // First the field becomes the control that the window gives the focus to when it is
    // activated, rather than the one the departure was heading for.
    field->setFocus(Qt::OtherFocusReason);
    // With no window manager nothing reactivates the window once the box has gone, and the
    // focus could not be moved; make it the active window at once.
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window);
    field->setFocus(Qt::OtherFocusReason);
    m_returningFocus = false;
    if (QGuiApplication::focusWindow() == m_window->windowHandle())
        return;
    // The window system has yet to give the window the focus: until it does, the window
    // takes no keys and the next departure from the field would go unnoticed.
    m_awaitingConfirmation = field;
    m_activationAskedAgain = false;
}

void RefusalBox::focusWindowChanged(QWindow *focusWindow) {
    if (!m_awaitingConfirmation || focusWindow != m_window->windowHandle())
        return;
    QWidget *field = m_awaitingConfirmation;
    m_awaitingConfirmation = nullptr;
    if (QApplication::focusWidget() != field) {
        m_returningFocus = true;
        field->setFocus(Qt::OtherFocusReason);
        m_returningFocus = false;
    }
    announceFocus(field);
}

void RefusalBox::announceFocus(QWidget *field) {
    // A screen reader that saw the window come back would otherwise speak the control that
    // the departure was heading for.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(field, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

bool RefusalBox::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window && event->type() == QEvent::WindowActivate) {
        // A screen reader speaks the window as it hears of its activation, and after that
        // only a focus reported later: the window's first showing and its return from a
        // box alike would leave the user knowing only the window.
        QMetaObject::invokeMethod(
            this,
            [this] {
                QWidget *focus = QApplication::focusWidget();
                if (focus && focus->window() == m_window)
                    announceFocus(focus);
            },
            Qt::QueuedConnection);
    }
    if (watched == m_window && event->type() == QEvent::WindowDeactivate &&
        m_awaitingConfirmation) {
        // The window manager took the activation back (or never gave it): ask once more,
        // now that it has seen the box go.
        if (m_activationAskedAgain) {
            m_awaitingConfirmation = nullptr;
        } else {
            m_activationAskedAgain = true;
            m_window->activateWindow();
        }
    }
    return false;
}
