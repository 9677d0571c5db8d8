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
# end_process PID: asks the process to end and, after a bounded wait, forces it; nothing
# given, nothing done. A process whose peers have gone (a window manager without its session
# bus) may block SIGTERM and wait for ever.
end_process() {
    local pid=$1 attempt
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || true
    for ((attempt = 0; attempt < 50; attempt++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
