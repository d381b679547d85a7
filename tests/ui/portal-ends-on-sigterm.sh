#!/usr/bin/env bash
# The real portal, on an Xvfb of its own, sent SIGTERM without its window
# closing first (as a session manager or `kill` does): on the home page, and
# with a map open while its tiles are being decoded. Each time it must be gone
# within 10 s, ended by the signal or with exit code 0, leaving no core file.
#
# Usage: portal-ends-on-sigterm.sh PORTAL_EXECUTABLE
set -euo pipefail
portal=$1

source "$(dirname "$0")/../support/x-session.sh"
require_tools Xvfb xdotool
begin_x_session

start_xvfb portal
export DISPLAY="$display" QT_QPA_PLATFORM=xcb

fail() { echo "FAIL: $*" >&2; echo "--- portal output" >&2; cat "$workdir/portal.log" >&2; exit 1; }

# The tile decoders are threads named after their pool.
decoding() { grep -qs '^koriv tile deco' /proc/"$1"/task/*/comm; }

# Starts the portal in a fresh working directory, where a core file would land.
start_portal() {
    mkdir "$workdir/$1"
    (cd "$workdir/$1" && exec "$portal") >"$workdir/portal.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Vivevoz KORIV$' | head -n1)" \
        || fail "$1: no window titled 'Vivevoz KORIV' within 30 s"
    eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
}

# The grid: four square cells across, margin 20, gaps 10, under a 56 px top
# bar; KTVS is the eighth tile. The map list's rows are 44 px high.
open_first_map() {
    local cell=$(( (WIDTH - 70) / 4 ))
    xdotool mousemove $(( X + 20 + 3 * (cell + 10) + cell / 2 )) $(( Y + 56 + 20 + cell + 10 + cell / 2 )) click 1
    for _ in $(seq 1 50); do
        xdotool mousemove $(( X + WIDTH / 2 )) $(( Y + 56 + 22 )) click 1
        for _ in $(seq 1 10); do
            decoding "$pid" && return 0
            sleep 0.1
        done
    done
    fail "map: no tile decoder started after clicking KTVS and the first row"
}

# Sends SIGTERM and checks how the portal ends.
terminate() {
    kill -TERM "$pid"
    timeout 10 tail --pid="$pid" -f /dev/null || fail "$1: still running 10 s after SIGTERM"
    local status=0
    wait "$pid" || status=$?
    # 143: ended by SIGTERM itself (128 + 15).
    [ "$status" -eq 143 ] || [ "$status" -eq 0 ] || fail "$1: ended with status $status after SIGTERM"
    [ -z "$(ls -A "$workdir/$1")" ] || fail "$1: left $(ls -A "$workdir/$1") behind"
    echo "$1: ended by SIGTERM (status $status)"
}

start_portal home
terminate home

start_portal map
open_first_map
terminate map
