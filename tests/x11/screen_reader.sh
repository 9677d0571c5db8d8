# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the screen reader tests: a real screen reader (Orca) of the test's own, which
# speaks through a server that writes its words down at once, one utterance a line, in
# $spoken: no sound card, no speech service, and no braille display to look for.
# The screen reader allows one of itself for each user: such tests run one at a time, and one
# of the user's own makes the test skip (status 77). Needs a session bus, as
# run_on_xvfb.sh --window-manager gives it.
# The test sets program_pid to the program it starts; both end with the test.

here=$(dirname "${BASH_SOURCE[0]}")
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

has_input_focus() {
    [ "$(xdotool getwindowfocus)" = "$1" ]
}

# The screen reader first, as a user has it: started after a program, it takes for the active
# window whichever window claims so first, and a window manager's own may.
start_screen_reader() {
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
    WRITTEN_SPEECH=$spoken PYTHONPATH=$(realpath "$here") \
        orca --user-prefs "$workdir/settings" >"$workdir/reader.log" 2>&1 &
    reader_pid=$!
    eventually said "Screen reader on." ||
        fail "the screen reader did not start: $(cat "$workdir/reader.log")"
}
