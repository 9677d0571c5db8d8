#pragma once

namespace main_window {

// The form's fonts name "MS Sans Serif", which no free desktop has. Maps that family to
// DejaVu Sans, the font the program depends on, so that the layout is the same whatever font
// the desktop prefers, and makes it the application's font too: the message boxes match the
// form, and the desktop's own font is never loaded. Call once the application object exists
// and before the form is set up; tests that lay out the form call it too.
void useFormFont();

} // namespace main_window
