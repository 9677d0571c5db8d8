// SPDX-License-Identifier: MIT
#pragma once

#include <X11/Xlib.h>

// Whether another client (a window manager showing its window switcher, say) holds the
// keyboard or the pointer, so that the X server sends it the next key or click: this tries
// to grab both for a moment on a connection of its own.
inline bool inputIsGrabbed() {
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return true;
    const Window root = DefaultRootWindow(display);
    const bool keyboardFree = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync,
                                            CurrentTime) == GrabSuccess;
    const bool pointerFree = XGrabPointer(display, root, False, 0, GrabModeAsync, GrabModeAsync,
                                          None, None, CurrentTime) == GrabSuccess;
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XCloseDisplay(display);
    return !keyboardFree || !pointerFree;
}
