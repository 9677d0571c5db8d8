// SPDX-License-Identifier: MIT
#pragma once

#include "form1_fixture.h"
#include "support/context_menu.h"
#include "workflow/commarea_actions.h"

#include <QTest>

// The CommArea line's menu, driven as a user does: a right click on the line, the command
// chosen from the menu, and the file dialog answered with a path.

inline void rightClickCommArea(Form1Fixture &window) {
    QWidget *line = window.control("lblCommAreaContent");
    QTest::mouseClick(window.form.windowHandle(), Qt::RightButton, {},
                      line->mapTo(&window.form, line->rect().center()));
}

inline void chooseFromCommAreaMenu(Form1Fixture &window, const QString &command) {
    ContextMenuAnswerer menu(command);
    rightClickCommArea(window);
    QVERIFY(menu.answered());
}

inline void openCommAreaFile(Form1Fixture &window, const QString &path) {
    window.form.findChild<CommAreaActions *>()->chooseFileToOpen =
        [path](QWidget *, const QString &, const QString &) { return path; };
    chooseFromCommAreaMenu(window, QStringLiteral("Open CommArea…"));
}
