#!/usr/bin/env bash
# Runs a command against an X server of its own (Xvfb, no window manager) and stops the
# server when the command ends, however it ends. The server picks a free display itself,
# so tests can run side by side, and only clients holding its cookie may connect.
# Usage: run_on_xvfb.sh COMMAND [ARGUMENT...]
set -euo pipefail

workdir=$(mktemp -d)
server_pid=
stop_server() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$workdir"
}
trap stop_server EXIT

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
"$@"
