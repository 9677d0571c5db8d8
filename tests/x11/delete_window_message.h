// SPDX-License-Identifier: MIT
#pragma once

#include <X11/Xlib.h>

// Asks a window to close as a window manager does when the user clicks the close button of
// its title bar: a WM_DELETE_WINDOW client message. The window's owner decides what happens;
// nothing is destroyed here.
inline bool askToClose(Display *display, Window window) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &message);
    XSync(display, False);
    return sent != 0;
}
