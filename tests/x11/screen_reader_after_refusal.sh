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
here=$(dirname "$0")

# shellcheck source=eventually.sh
source "$here/eventually.sh"

if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "SKIP: a screen reader of this user's own is running"
    exit 77
fi

workdir=$(mktemp -d)
program_pid=
reader_pid=
stop() {
    end_process "$program_pid"
    end_process "$reader_pid"
    rm -rf "$workdir"
}
trap stop EXIT

spoken=$workdir/spoken
: >"$spoken"
fail() {
    echo "FAIL: $*" >&2
    echo "what the screen reader said:" >&2
    cat "$spoken" >&2
    exit 1
}

said() {
    grep -qxF -- "$1" "$spoken"
}

# What was said since the last time the words were said, the words left out.
said_since() {
    awk -v mark="$1" '$0 == mark { since = ""; seen = 1; next } seen { since = since $0 "\n" }
        END { if (!seen) exit 1; printf "%s", since }' "$spoken"
}

said_since_includes() {
    said_since "$1" | grep -qxF -- "$2"
}

has_input_focus() {
    [ "$(xdotool getwindowfocus)" = "$1" ]
}

is_gone() {
    ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# The screen reader speaks through a server that writes its words down at once: no sound
# card, no speech service, and no braille display to look for.
mkdir "$workdir/settings"
cat >"$workdir/settings/user-settings.conf" <<'SETTINGS'
{
    "general": {"speechServerFactory": "written_speech", "enableBraille": false},
    "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {},
                             "keybindings": {}}},
    "pronunciations": {},
    "keybindings": {}
}
SETTINGS

# The screen reader first, as a user has it: started after a program, it takes for the active
# window whichever window claims so first, and a window manager's own may.
WRITTEN_SPEECH=$spoken PYTHONPATH=$(realpath "$here") \
    orca --user-prefs "$workdir/settings" >"$workdir/reader.log" 2>&1 &
reader_pid=$!
eventually said "Screen reader on." ||
    fail "the screen reader did not start: $(cat "$workdir/reader.log")"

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
