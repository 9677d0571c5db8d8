# SPDX-License-Identifier: MIT
# Sourced by the real X server scripts.
# eventually COMMAND...: tests a condition every tenth of a second, for 30 seconds at most.
eventually() {
    local attempt
    for ((attempt = 0; attempt < 300; attempt++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
# is_child PID: whether the process is still a child of this shell. Once it has ended and been
# reaped, the system may give its number to any other process, another test's X server even.
is_child() {
    [ "$(awk '/^PPid:/ { print $2 }' "/proc/$1/status" 2>/dev/null)" = "$BASHPID" ]
}
# end_process PID: asks the child to end and, after a bounded wait, forces it; nothing given,
# or a child that has already ended, nothing done. A process whose peers have gone (a window
# manager without its session bus) may block SIGTERM and wait for ever.
end_process() {
    local pid=$1 attempt
    [ -n "$pid" ] || return 0
    if is_child "$pid"; then
        kill "$pid" 2>/dev/null || true
        for ((attempt = 0; attempt < 50; attempt++)); do
            is_child "$pid" || break
            sleep 0.1
        done
        if is_child "$pid"; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    fi
    wait "$pid" 2>/dev/null || true
}
