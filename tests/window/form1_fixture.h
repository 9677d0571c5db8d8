// SPDX-License-Identifier: MIT
#pragma once

#include "components/registration.h"
#include "workflow/form1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// The registry the program itself runs with.
inline automation::Registry realComponents() {
    automation::Registry registry;
    registerComponents(registry);
    return registry;
}

// Form1 shown and active over a registry, driven the way real input arrives: mouse
// events go to the window, and Qt finds the control under the pointer.
class Form1Fixture {
public:
    explicit Form1Fixture(const automation::Registry &registry) : form(registry) {
        form.show();
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        if (!QTest::qWaitForWindowActive(&form))
            qWarning("Form1 did not become active");
    }

    template <class T = QWidget> T *control(const char *name) {
        T *widget = form.findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

    // The caption of a label or button, or the text of a text box.
    QString caption(const char *name) {
        QWidget *widget = control(name);
        if (auto *label = qobject_cast<QLabel *>(widget))
            return label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            return button->text();
        return qobject_cast<QLineEdit *>(widget)->text();
    }

    bool enabled(const char *name) { return control(name)->isEnabled(); }

    QString focusName() const {
        const QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }

    void click(const char *name) {
        QWidget *widget = control(name);
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                          widget->mapTo(&form, widget->rect().center()));
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(form.windowHandle(), key, modifiers);
    }

    // Replaces a text box's text as a user pasting it would: focus, select all, paste.
    void typeInto(const char *name, const QString &text) {
        auto *box = control<QLineEdit>(name);
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        box->insert(text);
    }

    Form1 form;
};

// The bytes of Form1's CommArea buffer.
inline QByteArray bufferData(Form1Fixture &window) {
    return window.form.state()
        .objBuffer.value<automation::Object>()
        .get(QStringLiteral("Data"))
        .toByteArray();
}

// The CommArea line's caption for those bytes.
inline QString hexLine(const QByteArray &bytes) {
    return u' ' + QString::fromLatin1(bytes.toHex(' ').toUpper());
}
