#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command against an X server of its own (Xvfb), with no window manager or with the
# one named, and stops both when the command ends, however it ends. The server picks a free
# display itself, so tests can run side by side, and only clients holding its cookie may
# connect. Settings and caches that the window manager and the command write stay in a
# folder of their own and go with it.
# Usage: run_on_xvfb.sh [--window-manager openbox|xfwm4|metacity|kwin] COMMAND [ARGUMENT...]
set -euo pipefail

window_manager=
if [ "${1-}" = --window-manager ]; then
    window_manager=$2
    shift 2
fi
case $window_manager in
'') wm_command=() ;;
openbox) wm_command=(openbox) ;;
xfwm4) wm_command=(xfwm4 --compositor=off) ;;
metacity) wm_command=(metacity --replace) ;;
# KWin is a Qt program itself: it must not inherit a test's offscreen platform.
kwin) wm_command=(env QT_QPA_PLATFORM=xcb kwin_x11 --replace) ;;
*)
    echo "unknown window manager: $window_manager" >&2
    exit 2
    ;;
esac

workdir=$(mktemp -d)
server_pid=
bus_pid=
wm_pid=
command_pid=
# shellcheck source=eventually.sh
source "$(dirname "$0")/eventually.sh"
# The command and the window manager first, while the bus and the display they use are still
# there; then the bus with the services it started, which lead a process group of their own;
# the X server last.
stop() {
    end_process "$command_pid"
    end_process "$wm_pid"
    if [ -n "$bus_pid" ]; then
        kill -- "-$bus_pid" 2>/dev/null || true
        end_process "$bus_pid"
        kill -KILL -- "-$bus_pid" 2>/dev/null || true
    fi
    end_process "$server_pid"
    rm -rf "$workdir"
}
trap stop EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

export XDG_CONFIG_HOME="$workdir/config" XDG_CACHE_HOME="$workdir/cache" \
    XDG_DATA_HOME="$workdir/data" XDG_RUNTIME_DIR="$workdir/runtime"
mkdir -m 700 "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"

cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
touch "$workdir/server-auth" "$workdir/client-auth"
# The server takes every cookie in its file, whatever display the entry names.
xauth -q -f "$workdir/server-auth" add :0 . "$cookie"
mkfifo "$workdir/display"
Xvfb -displayfd 3 -auth "$workdir/server-auth" -nolisten tcp -screen 0 1280x1024x24 \
    3>"$workdir/display" 2>"$workdir/server.log" &
server_pid=$!
# The server writes its display number once it accepts clients.
if ! read -r -t 30 display <"$workdir/display"; then
    echo "Xvfb did not start:" >&2
    cat "$workdir/server.log" >&2
    exit 1
fi

export DISPLAY=":$display" XAUTHORITY="$workdir/client-auth"
xauth -q add "$DISPLAY" . "$cookie"

# Ready once it lets in a client holding its cookie. Among many servers starting side by
# side, a program started at once was at times turned away ("could not connect"); should the
# server never let a client in, its own log says why.
server_lets_in() {
    xprop -root -notype _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
}
if ! eventually server_lets_in; then
    echo "Xvfb on $DISPLAY let no client in:" >&2
    cat "$workdir/server.log" >&2
    exit 1
fi

# A window manager is ready once the window it names on the root window names itself back.
wm_is_ready() {
    local check
    check=$(xprop -root -notype 32x ' $0' _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '{print $2}')
    [ -n "$check" ] &&
        [ "$(xprop -id "$check" -notype 32x ' $0' _NET_SUPPORTING_WM_CHECK 2>/dev/null |
            awk '{print $2}')" = "$check" ]
}

if [ -n "$window_manager" ]; then
    # A session bus of its own: some window managers keep their settings behind one, and a
    # screen reader finds the programs through it. Started on this display, so that the
    # services it starts find the display too.
    mkfifo "$workdir/bus"
    setsid dbus-daemon --session --nofork --nosyslog --print-address=3 \
        3>"$workdir/bus" >"$workdir/bus.log" 2>&1 &
    bus_pid=$!
    if ! read -r -t 30 DBUS_SESSION_BUS_ADDRESS <"$workdir/bus"; then
        echo "the session bus did not start:" >&2
        cat "$workdir/bus.log" >&2
        exit 1
    fi
    export DBUS_SESSION_BUS_ADDRESS

    # Started again should it end at once: a window manager that opens the display while
    # many servers start side by side is at times turned away.
    for ((start = 1; ; start++)); do
        "${wm_command[@]}" >"$workdir/wm.log" 2>&1 &
        wm_pid=$!
        for ((attempt = 0; attempt < 300; attempt++)); do
            wm_is_ready && break
            is_child "$wm_pid" || break
            sleep 0.1
        done
        wm_is_ready && break
        if is_child "$wm_pid"; then
            echo "$window_manager did not become ready in 30 s:" >&2
            cat "$workdir/wm.log" >&2
            exit 1
        fi
        wait "$wm_pid" || true
        wm_pid=
        if [ "$start" -eq 3 ]; then
            echo "$window_manager ended at start three times; the last time:" >&2
            cat "$workdir/wm.log" >&2
            exit 1
        fi
    done
    export COMMAREA_WINDOW_MANAGER=$window_manager
fi

# In the background, so that a test ended from outside (a timeout) ends the command too.
"$@" &
command_pid=$!
status=0
wait "$command_pid" || status=$?
command_pid=
exit "$status"
