#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the real program on the X server in DISPLAY as a user would, with real key and
# mouse events (XTEST), and checks what the user sees and how the program ends.
# Usage: drive_form1.sh PROGRAM SEND_DELETE_WINDOW FORM_UI SCENARIO SCREENSHOT
#   FORM_UI: the window description, where the controls' places are read from
#   SCENARIO: quit_with_the_mouse, close_by_title_bar or refused_date_then_quit
#   SCREENSHOT: where to keep a picture of the window as it first shows
set -euo pipefail

program=$1
send_delete_window=$2
form_ui=$3
scenario=$4
screenshot=$5

# Where the controls lie in the window's client area: x y width height, as the window
# description places them.
declare -A control=()
while read -r name geometry; do
    control[$name]=$geometry
done < <(python3 - "$form_ui" <<'PYTHON'
import sys
import xml.etree.ElementTree as tree
for widget in tree.parse(sys.argv[1]).getroot().find('widget').findall('widget'):
    rect = widget.find("property[@name='geometry']/rect")
    print(widget.get('name'), *(rect.find(side).text for side in ('x', 'y', 'width', 'height')))
PYTHON
)
for name in txtDOB cmdQuit lblBO1Content; do
    [ -n "${control[$name]-}" ] || { echo "FAIL ($scenario): no $name in $form_ui" >&2; exit 1; }
done

# shellcheck source=eventually.sh
source "$(dirname "$0")/eventually.sh"

workdir=$(mktemp -d)
program_pid=
stop_program() {
    end_process "$program_pid"
    rm -rf "$workdir"
}
trap stop_program EXIT

fail() {
    echo "FAIL ($scenario): $*" >&2
    exit 1
}

# A search over all windows fails outright when it meets one that another program is
# destroying meanwhile: it is tried again.
find_visible_window() {
    found_window=$(xdotool search --onlyvisible --limit 1 --name "^$1\$" 2>/dev/null) &&
        [ -n "$found_window" ]
}

visible_window() {
    eventually find_visible_window "$1" && echo "$found_window"
}

# The titles of the program's windows on the screen, not those of a window manager's own.
visible_titles() {
    xdotool search --all --onlyvisible --pid "$program_pid" --name . getwindowname %@ 2>/dev/null || true
}

shows_titles() {
    [ "$(visible_titles | sort | tr '\n' ',')" = "$1" ]
}

has_focus() {
    [ "$(xdotool getwindowfocus -f)" = "$1" ]
}

# Whether the window is on the screen, asked of the window itself: a search over all windows
# fails outright when it meets one that is being destroyed meanwhile.
is_viewable() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

is_gone() {
    ! is_viewable "$1"
}

program_ended() {
    ! is_child "$program_pid"
}

# The frame's left, right, top and bottom widths; none where no window manager frames it.
frame_extents() {
    xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null |
        awk -F ' = ' '/=/ {gsub(",", ""); print $2; found = 1} END {if (!found) print "0 0 0 0"}'
}

is_framed() {
    xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null | grep -q =
}

crop_geometry() {
    local x y width height
    read -r x y width height <<<"${control[$1]}"
    echo "${width}x${height}+${x}+${y}"
}

# A signature of the pixels of one control in a screenshot.
pixels_of() {
    convert "$1" -crop "$(crop_geometry "$2")" +repage -format '%#' info:
}

colours_in() {
    convert "$1" -crop "$(crop_geometry "$2")" +repage -format '%k' info:
}

shoot() {
    import -window "$window" "$1"
}

line_is_drawn() {
    shoot "$workdir/first.png" && [ "$(colours_in "$workdir/first.png" lblBO1Content)" -gt 1 ]
}

line_has_changed() {
    shoot "$workdir/now.png" &&
        [ "$(pixels_of "$workdir/now.png" lblBO1Content)" != "$(pixels_of "$workdir/first.png" lblBO1Content)" ]
}

click() {
    local x y width height
    read -r x y width height <<<"${control[$1]}"
    # One run, so the X server takes the move before the press.
    xdotool mousemove $((origin_x + x + width / 2)) $((origin_y + y + height / 2)) click 1
}

replace_text() {
    click "$1"
    xdotool key ctrl+a
    xdotool type "$2"
}

start_program() {
    "$program" &
    program_pid=$!
    window=$(visible_window Form1) || fail "no window titled Form1 appeared"
    # A window manager frames the window once it has mapped it, and only then places it.
    if [ -n "${COMMAREA_WINDOW_MANAGER-}" ]; then
        eventually is_framed "$window" || fail "$COMMAREA_WINDOW_MANAGER never framed the window"
    fi
    local width height
    read -r origin_x origin_y width height < <(xwininfo -id "$window" | awk '
        /Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
        /^ *Width:/ {w = $2} /^ *Height:/ {h = $2}
        END {print x, y, w, h}')
    [ "${width}x${height}" = 673x335 ] || fail "client area is ${width}x${height}, not 673x335"
    # The window lies where it asked to be: with no window manager, the client area itself;
    # with one, its frame, so that the client area starts below the title bar.
    local left=0 top=0
    read -r left _ top _ < <(frame_extents "$window")
    [ "$((origin_x - left)),$((origin_y - top))" = 90,95 ] ||
        fail "window at $((origin_x - left)),$((origin_y - top)) (frame $left,$top), not 90,95"
    eventually line_is_drawn || fail "the window was never drawn"
    cp "$workdir/first.png" "$screenshot"
    # Nothing else activates a window on a bare X server: the program has to ask.
    eventually has_focus "$window" || fail "the window never got the keyboard focus"
}

expect_exit_status_0() {
    eventually program_ended || fail "still running; visible windows: $(visible_titles)"
    local status=0
    wait "$program_pid" || status=$?
    program_pid=
    [ "$status" -eq 0 ] || fail "ended with status $status"
}

quit_with_the_mouse() {
    start_program
    xdotool type "Ann"
    xdotool key Tab
    eventually line_has_changed || fail "the name typed and Tab did not reach the object-1 line"
    click cmdQuit
    expect_exit_status_0
}

close_by_title_bar() {
    start_program
    # An entry that leaving the box would refuse: closing must not show a box for it.
    replace_text txtDOB abc
    "$send_delete_window" "$window"
    expect_exit_status_0
}

refused_date_then_quit() {
    start_program
    replace_text txtDOB abc
    xdotool key Tab
    local box
    box=$(visible_window "Date of Birth") || fail "no box titled Date of Birth appeared"
    eventually shows_titles "Date of Birth,Form1," ||
        fail "expected Form1 and one box, saw: $(visible_titles | sort | tr '\n' ',')"
    eventually has_focus "$box" || fail "the box never got the keyboard focus"
    xdotool key Return
    eventually is_gone "$box" || fail "Enter did not close the box"
    if program_ended; then
        fail "the program ended when the box closed"
    fi
    is_viewable "$window" || fail "Form1 is no longer shown"
    click cmdQuit
    expect_exit_status_0
}

case $scenario in
quit_with_the_mouse | close_by_title_bar | refused_date_then_quit) "$scenario" ;;
*) fail "unknown scenario" ;;
esac
