// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

// A modal message box over the window, with the OK button alone and no icon. It is a dialog
// of the window that offers no minimize, and it is wide enough for its title to show whole in
// a title bar beside the window manager's buttons (a message box is otherwise as wide as its
// text).
void showMessageBox(QWidget *window, const QString &title, const QString &text);
