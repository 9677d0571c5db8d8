#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a screen reader is told once a refusal box has closed, from the AT-SPI focus events
# that it listens to: the last object to gain the focus is the refused box, with its text,
# where the focus and the next keys are.
# Needs a session bus, as run_on_xvfb.sh --window-manager gives it.
# Usage: focus_after_refusal.sh PROGRAM FORM_UI
set -euo pipefail

program=$1
form_ui=$2
here=$(dirname "$0")

# shellcheck source=eventually.sh
source "$(dirname "$0")/eventually.sh"

workdir=$(mktemp -d)
listener_pid=
program_pid=
stop() {
    local pid
    for pid in "$program_pid" "$listener_pid"; do
        end_process "$pid"
    done
    rm -rf "$workdir"
}
trap stop EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "focus events:" >&2
    cat "$workdir/events" >&2
    exit 1
}

has_event() {
    grep -qxF -- "$1" "$workdir/events"
}

last_focus() {
    grep '^focus|' "$workdir/events" | tail -n 1
}

focus_is() {
    [ "$(last_focus)" = "$1" ]
}

# The listener asks for an object's text when it handles the event, so a report sent before a
# key was typed may carry the key's text: where the focus is matters, not what it held then.
focus_is_in() {
    case "$(last_focus)" in
        "$1|"*) return 0 ;;
        *) return 1 ;;
    esac
}

# Asked of the window itself: a search over all windows fails outright when it meets one
# that is being destroyed meanwhile.
is_gone() {
    ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Appended to, so that the script's own marks and the listener's lines never overwrite each other.
: >"$workdir/events"
"$here/focus_events.py" 120 >>"$workdir/events" 2>"$workdir/listener.err" &
listener_pid=$!
eventually has_event ready || fail "the listener did not start: $(cat "$workdir/listener.err")"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
program_pid=$!
window=$(timeout 30 xdotool search --sync --all --onlyvisible --pid "$program_pid" --name '^Form1$') ||
    fail "no window titled Form1 appeared"
eventually has_event "window|Form1" || fail "Form1 was never reported active"

read -r x y width height < <(python3 - "$form_ui" <<'PYTHON'
import sys
import xml.etree.ElementTree as tree
for widget in tree.parse(sys.argv[1]).getroot().find('widget').findall('widget'):
    if widget.get('name') == 'txtDOB':
        rect = widget.find("property[@name='geometry']/rect")
        print(*(rect.find(side).text for side in ('x', 'y', 'width', 'height')))
PYTHON
)
eventually focus_is "focus|text|Name|Your Name" || fail "the focus was not reported in Name at start"
xdotool mousemove --window "$window" $((x + width / 2)) $((y + height / 2)) click 1
eventually focus_is "focus|text|Date of Birth|01/01/96" || fail "the click into Date of Birth was not reported"
xdotool key ctrl+a
xdotool type abc
xdotool key Tab
eventually focus_is "focus|push button|OK|" || fail "the box's OK button was not reported focused"
box=$(xdotool getwindowfocus) || fail "no window has the input focus"
echo "--- the box closes" >>"$workdir/events"
xdotool key Return
eventually is_gone "$box" || fail "Enter did not close the box"
eventually focus_is "focus|text|Date of Birth|abc" ||
    fail "once the box had closed, the focus was not reported in Date of Birth with its text"
# Nothing reports the focus elsewhere after that: typing reaches the box, and what the
# listener hears of it comes after any stale report.
xdotool type x
eventually has_event "text|Date of Birth|abcx" || fail "the text typed was never reported"
focus_is_in "focus|text|Date of Birth" ||
    fail "once the box had closed, the focus was last reported in: $(last_focus)"
