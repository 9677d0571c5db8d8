// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

namespace main_window {

// The form is laid out in DejaVu Sans, the font the program depends on, so that the layout is
// the same whatever font the desktop prefers. DejaVu Sans becomes the application's font too:
// the message boxes match the form, and the desktop's own font is never loaded. Call once the
// application object exists and before the form is set up; tests that lay out the form call it
// too.
void useFormFont();

// The prompt's font: the form's family at 9.75 points, normal weight, upright, plain.
QFont promptFont();

} // namespace main_window
