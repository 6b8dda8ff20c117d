# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that start kivet or a virtual X server. Nothing a script starts may read
# or write the user's own settings, data, cache or runtime folder, and no two runs on one machine
# may share a fixed name (a display number, a scratch file), since the test command may run twice
# at once.

# kivet_scratch_env DIR: points every XDG folder a program may write at a folder of its own under
# DIR (which the caller made with mktemp -d and removes).
kivet_scratch_env() {
    local dir=$1
    mkdir -p "$dir/config" "$dir/data" "$dir/cache" "$dir/runtime"
    chmod 700 "$dir/runtime"
    export XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data XDG_CACHE_HOME=$dir/cache
    export XDG_RUNTIME_DIR=$dir/runtime
}

# kivet_start_xvfb DIR SCREEN [ARGS...]: starts a virtual X server on a display it chooses itself
# (-displayfd: the server takes the first free number atomically and names it once it accepts
# clients), exports DISPLAY and KIVET_XVFB_PID. DIR holds its log; fails if it does not come up.
kivet_start_xvfb() {
    local dir=$1 screen=$2
    shift 2
    : >"$dir/xvfb.display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$dir/xvfb.display" \
        >"$dir/xvfb.log" 2>&1 &
    KIVET_XVFB_PID=$!
    local number="" _
    # The server writes the number and a newline when it is ready; a busy machine may take long.
    for _ in $(seq 1200); do
        if [ "$(wc -l <"$dir/xvfb.display")" -ge 1 ]; then
            number=$(head -n 1 "$dir/xvfb.display")
            break
        fi
        kill -0 "$KIVET_XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    if [ -z "$number" ]; then
        echo "the virtual X server did not start: $(tail -n 5 "$dir/xvfb.log")" >&2
        kill "$KIVET_XVFB_PID" 2>/dev/null || true
        return 1
    fi
    export DISPLAY=":$number" KIVET_XVFB_PID
}

# kivet_stop_xvfb: ends the server kivet_start_xvfb started, by its process id.
kivet_stop_xvfb() {
    if [ -n "${KIVET_XVFB_PID:-}" ]; then
        kill "$KIVET_XVFB_PID" 2>/dev/null || true
        wait "$KIVET_XVFB_PID" 2>/dev/null || true
        KIVET_XVFB_PID=""
        unset DISPLAY
    fi
}
