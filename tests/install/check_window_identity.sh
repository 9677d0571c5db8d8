#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On the current X display: the program's window belongs to its desktop entry (its class is
# the entry's StartupWMClass) and carries the program's icon.
# Usage: check_window_identity.sh PROGRAM DESKTOP_ENTRY
set -euo pipefail
program=$1 desktop_file=$2
fail() { echo "$*" >&2; exit 1; }

"$program" &
program_pid=$!
trap 'kill "$program_pid" 2>/dev/null || true; wait "$program_pid" 2>/dev/null || true' EXIT
# sed rather than head reads its input to the end, so that the writer never dies of a closed
# pipe, which pipefail would turn into a silent failure.
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$program_pid" --name '^Form1$' |
    sed -n 1p) || fail "no window came up"

# WM_CLASS(STRING) = "instance", "class"
class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_file")
[ -n "$startup_class" ] || fail "the desktop entry has no StartupWMClass"
[ "$class" = "$startup_class" ] ||
    fail "the window's class is '$class', the desktop entry's StartupWMClass '$startup_class'"

icon=$(xprop -id "$window" _NET_WM_ICON | sed -n 1p)
grep -q 'Icon (64 x 64)' <<<"$icon" || fail "the window shows no 64 x 64 icon: $icon"
