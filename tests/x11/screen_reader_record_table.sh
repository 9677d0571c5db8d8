#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a real screen reader (Orca) says as the current cell of the record window's table
# moves by the keyboard: the field's name and its value in the record, and not the tree of
# fields beneath, whose current row follows the table's. The window is named by its title.
# Needs a session bus, as run_on_xvfb.sh --window-manager gives it. The screen reader allows
# one of itself for each user: such tests run one at a time, and one of the user's own
# makes the test skip (status 77).
# Usage: screen_reader_record_table.sh PROGRAM LEDGER_PEER COPYBOOK
set -euo pipefail

program=$1
peer=$2
copybook=$3

# shellcheck source=screen_reader.sh
source "$(dirname "$0")/screen_reader.sh"

# Whether a line said after the first FROM lines matches the pattern (grep -E).
said_after_matches() {
    tail -n "+$(($1 + 1))" "$spoken" | grep -qE -- "$2"
}

"$peer" write "$workdir/ledger.dat" || fail "the peer did not write its records"

start_screen_reader

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" --dialect gnucobol --codepage latin1 \
    "$copybook" "$workdir/ledger.dat" &
program_pid=$!
title='ledger.dat — ledger_entry.cpy'
window=$(timeout 30 xdotool search --sync --all --onlyvisible --pid "$program_pid" \
    --name "^$title\$") || fail "no record window titled $title appeared"
eventually has_input_focus "$window" || fail "the record window never had the input focus"
eventually said "$title frame." || fail "the window was not named by its title"
eventually said "Records." || fail "the table of records was not spoken"

# A key, and what is then said of the cell it leads to: the field's name and the value.
# The first key makes the first field's cell current: the record's whole row is read.
steps=(
    'Right' 'LEDGER-ACCOUNT: "ACC-1"'
    'Right' 'LEDGER-HOLDER: "ANNE ONEIL"'
    'Down' 'LEDGER-HOLDER: "BO CHEN"'
    'Right' 'LEDGER-BALANCE: -499\.50'
    'Up' 'LEDGER-BALANCE: -1499\.75'
    'Left' 'LEDGER-HOLDER: "ANNE ONEIL"'
)
for ((step = 0; step < ${#steps[@]}; step += 2)); do
    key=${steps[step]}
    cell=${steps[step + 1]}
    before=$(wc -l <"$spoken")
    xdotool key "$key"
    eventually said_after_matches "$before" "(^| )$cell\.?\$" ||
        fail "after $key, the cell $cell was not spoken"
done
# The tree follows the table: were it to claim the focus, the screen reader would speak its
# rows in place of the table's cells.
if grep -qE '^(Fields tree|Name: |Value: |Level: )' "$spoken"; then
    fail "the tree of fields was spoken while the table had the focus"
fi
