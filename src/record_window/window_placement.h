// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// Where a window goes: where the user last left it, when that is still wholly on a screen,
// else beside another window, wholly on that window's screen.
namespace window_placement {

// Puts the window back where it was left; false when there is no such place on a screen now.
bool restore(QWidget &window, const char *key);
void remember(const QWidget &window, const char *key);
// To the right of other when there is room, else below it, else as near as the screen allows.
void besides(QWidget &window, const QWidget &other);

} // namespace window_placement
