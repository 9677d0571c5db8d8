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
