#pragma once

namespace main_window {

// The form's fonts name "MS Sans Serif", which no free desktop has. Maps that family to
// DejaVu Sans, the font the program depends on, so that the layout is the same whatever font
// the desktop prefers. Call before the form is set up; tests that lay out the form call it too.
void useFormFont();

} // namespace main_window
