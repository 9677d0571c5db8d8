// SPDX-License-Identifier: MIT
#pragma once

namespace main_window {

// The form is laid out in DejaVu Sans, the font the program depends on, so that the layout is
// the same whatever font the desktop prefers; the prompt's "MS Sans Serif", which no free
// desktop has, is mapped to it. DejaVu Sans becomes the application's font too: the message
// boxes match the form, and the desktop's own font is never loaded. Call once the application object exists
// and before the form is set up; tests that lay out the form call it too.
void useFormFont();

} // namespace main_window
