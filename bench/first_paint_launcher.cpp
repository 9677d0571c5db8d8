// SPDX-License-Identifier: MIT
// Starts a windowed program on the current X display and measures it from outside: the
// time from exec to the first paint of its window, and its peak resident memory.
//
//   first_paint_launcher PROGRAM [ARGUMENTS...]
//
// prints "MILLISECONDS KIBIBYTES". The first paint is the first damage to a mapped
// top-level window: Qt's windows have no background, so mapping one damages nothing and
// the first damage is the program's own drawing. Once painted, the window is asked to
// close as a window manager would; a program that does not exit is killed, and its peak
// memory is reported all the same.

#include "delete_window_message.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPaintTimeout = std::chrono::seconds(20);
constexpr auto kExitTimeout = std::chrono::seconds(10);

// A window may be gone before its damage is tracked; that is no reason to stop.
int ignoreError(Display *, XErrorEvent *) {
    return 0;
}

bool nextEvent(Display *display, XEvent &event, Clock::time_point deadline) {
    while (XPending(display) == 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
    XNextEvent(display, &event);
    return true;
}

// Damage is tracked on every new top-level window from its creation, so that no drawing
// can come before the tracking; only a window that has been mapped counts as painted.
Window waitForFirstPaint(Display *display, int damageEventBase, Clock::time_point deadline) {
    std::set<Window> mapped;
    XEvent event;
    while (nextEvent(display, event, deadline)) {
        if (event.type == CreateNotify) {
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == MapNotify) {
            mapped.insert(event.xmap.window);
        } else if (event.type == damageEventBase + XDamageNotify) {
            const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
            if (mapped.contains(damage.drawable))
                return damage.drawable;
        }
    }
    return None;
}

bool waitForExit(pid_t pid, int &status, rusage &usage) {
    const auto deadline = Clock::now() + kExitTimeout;
    while (Clock::now() < deadline) {
        if (wait4(pid, &status, WNOHANG, &usage) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
    return false;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open the X display\n", argv[0]);
        return 1;
    }
    int damageEventBase = 0;
    int damageErrorBase = 0;
    if (!XDamageQueryExtension(display, &damageEventBase, &damageErrorBase)) {
        std::fprintf(stderr, "%s: the X server has no DAMAGE extension\n", argv[0]);
        return 1;
    }
    XSetErrorHandler(ignoreError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    // posix_spawn shares our memory until exec, so the child's peak is its own alone.
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    const Window window = waitForFirstPaint(display, damageEventBase, start + kPaintTimeout);
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;

    int status = 0;
    rusage usage{};
    if (window == None) {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
        std::fprintf(stderr, "%s: %s painted no window\n", argv[0], argv[1]);
        return 1;
    }
    askToClose(display, window);
    if (!waitForExit(pid, status, usage) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "%s: %s did not close cleanly when asked\n", argv[0], argv[1]);
    std::printf("%.3f %ld\n", elapsed.count(), usage.ru_maxrss);
    return 0;
}
