#!/usr/bin/env bash
# The real portal started twice, as a user double-clicks it again: on the
# same display the second start ends with exit code 0 within 10 s and leaves
# the first window the only one; on another display it runs a portal of its
# own; after the first was killed (its socket left behind), the next start
# runs. Each display is an Xvfb of its own, the runtime directory a temporary
# one.
#
# Usage: second-instance.sh PORTAL_EXECUTABLE
set -euo pipefail
portal=$1

source "$(dirname "$0")/../support/x-session.sh"
require_tools Xvfb xdotool
begin_x_session

mkdir -m 700 "$workdir/runtime"
export XDG_RUNTIME_DIR="$workdir/runtime" QT_QPA_PLATFORM=xcb

fail() { echo "FAIL: $*" >&2; for log in "$workdir"/*.log; do echo "--- $log" >&2; cat "$log" >&2; done; exit 1; }

windows_on() { DISPLAY=$1 xdotool search --onlyvisible --name '^Vivevoz KORIV$' 2>/dev/null | wc -l; }

# Starts a portal on display $1 that must stay; its pid goes to $pid.
start_first() {
    DISPLAY=$1 "$portal" >"$workdir/$2.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    DISPLAY=$1 timeout 30 xdotool search --sync --onlyvisible --name '^Vivevoz KORIV$' >/dev/null \
        || fail "$2: no window titled 'Vivevoz KORIV' on $1 within 30 s"
    kill -0 "$pid" 2>/dev/null || fail "$2: the portal ended"
}

start_xvfb a
a=$display
start_xvfb b
b=$display

start_first "$a" first
first=$pid

# The same display: the second start hands over and ends, with exit code 0.
status=0
DISPLAY=$a timeout 10 "$portal" >"$workdir/second.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "second start on $a: exit code $status (124: still running after 10 s)"
[ "$(windows_on "$a")" -eq 1 ] || fail "second start on $a: $(windows_on "$a") windows instead of one"
kill -0 "$first" 2>/dev/null || fail "the first portal ended when the second started"
echo "PASS: a second start on $a ended with exit code 0, the first window still the only one"

# Another display: a portal of its own, which stays.
start_first "$b" other-display
[ "$(windows_on "$a")" -eq 1 ] && [ "$(windows_on "$b")" -eq 1 ] || fail "one window on each display expected"
echo "PASS: a start on $b runs a portal of its own"

# A crash leaves the socket behind; the next start takes it over and runs.
{ kill -KILL "$first"; wait "$first"; } 2>/dev/null || true
ls "$XDG_RUNTIME_DIR"/koriv-portal-* >/dev/null 2>&1 || fail "no socket left in the runtime directory after the kill"
[ -S "$(ls "$XDG_RUNTIME_DIR"/koriv-portal-x11* | grep -v lock | head -n1)" ] || fail "what the kill left is not a socket"
start_first "$a" after-crash
echo "PASS: after the first was killed, a new start on $a runs"
