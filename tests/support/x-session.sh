# Sourced by the tests that run the real portal on X servers of their own:
# require_tools, begin_x_session and start_xvfb.

# require_tools TOOL...: ends the test, naming the first tool not installed.
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
    done
}

# begin_x_session: $workdir, a temporary folder, and $pids; at exit every
# process in $pids is killed and the folder removed.
begin_x_session() {
    pids=()
    workdir=$(mktemp -d)
    trap x_session_cleanup EXIT
}
x_session_cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$workdir"
}

# start_xvfb NAME: an Xvfb of 1280×900 on a display it picks itself (no race
# for a free number), logging to $workdir/xvfb-NAME.log; its name (":N") goes
# to $display.
start_xvfb() {
    mkfifo "$workdir/display-$1"
    Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$workdir/display-$1" >/dev/null 2>"$workdir/xvfb-$1.log" &
    pids+=($!)
    local number
    read -r -t 20 number <"$workdir/display-$1" || { echo "Xvfb did not start:" >&2; cat "$workdir/xvfb-$1.log" >&2; exit 1; }
    display=":$number"
}
