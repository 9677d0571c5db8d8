#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a real screen reader (Orca) says once a refusal box has closed: the text box that has
# the focus again, with its text, and nothing after it, not merely the window.
# Needs a session bus, as run_on_xvfb.sh --window-manager gives it. The screen reader allows
# one of itself for each user: such tests run one at a time, and one of the user's own
# makes the test skip (status 77).
# Usage: screen_reader_after_refusal.sh PROGRAM
set -euo pipefail

program=$1

# shellcheck source=screen_reader.sh
source "$(dirname "$0")/screen_reader.sh"

# What was said since the last time the words were said, the words left out.
said_since() {
    awk -v mark="$1" '$0 == mark { since = ""; seen = 1; next } seen { since = since $0 "\n" }
        END { if (!seen) exit 1; printf "%s", since }' "$spoken"
}

said_since_includes() {
    said_since "$1" | grep -qxF -- "$2"
}

is_gone() {
    ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

start_screen_reader

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
program_pid=$!
window=$(timeout 30 xdotool search --sync --all --onlyvisible --pid "$program_pid" --name '^Form1$') ||
    fail "no window titled Form1 appeared"
eventually has_input_focus "$window" || fail "Form1 never had the input focus"
eventually said "Name text." || fail "the screen reader did not speak the Name box"
xdotool key Tab
eventually said "Date of Birth text." || fail "Tab into Date of Birth was not spoken"
xdotool key ctrl+a
xdotool type abc
xdotool key Tab
eventually said "OK push button." || fail "the refusal box was not spoken"
box=$(xdotool getwindowfocus) || fail "no window has the input focus"
xdotool key Return
eventually is_gone "$box" || fail "Enter did not close the box"
eventually said_since_includes return "Date of Birth text." ||
    fail "once the box had closed, the box that has the focus again was not spoken"
# The next key's echo comes after anything still to be said of the box's return.
xdotool type x
eventually said_since_includes return x || fail "the key typed after the box closed was not spoken"
after_return=$(said_since return | sed '/^x$/,$d')
last_two=$(tail -n 2 <<<"$after_return")
[ "$(head -n 1 <<<"$last_two")" = "Date of Birth text." ] ||
    fail "the last thing said before the next key was not the refused box"
# The screen reader reads the text as Qt hands it over, at times without its last letter.
grep -qxE 'abc?\.?' <<<"$(tail -n 1 <<<"$last_two")" ||
    fail "the refused box was not spoken with its text"
