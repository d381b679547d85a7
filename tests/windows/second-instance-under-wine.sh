#!/usr/bin/env bash
# The deployed koriv-portal.exe started twice under wine on Xvfb, as a user
# starts it again from the Start menu: the first window is minimised; the
# second start ends with exit code 0 within 30 s, the first window is restored
# and is still the only one. Once the first has closed, a new start runs.
# Usage: second-instance-under-wine.sh <build-windows folder>
# Logs are left in <build-windows>/second-instance-under-wine/.
set -euo pipefail
source "$(dirname "$0")/wine-session.sh"  # sets here, this folder
wine_test_folders "$1" second-instance-under-wine
exe="$build/dist/bin/koriv-portal.exe"
state="$build/test-helpers/window-state.exe"

start_wine_session "$out"

title='Vivevoz KORIV'

# Starts the portal and waits for its window; its pid goes to $portal.
start_portal() {
    WINEQT_FORCE_STDERR_LOGGING=1 wine "$exe" >"$out/portal-$1.log" 2>&1 &
    portal=$!
    for _ in $(seq 1 240); do
        [ "$(wine "$state" count "$title" | tr -d '\r')" = 1 ] && return 0
        sleep 0.5
    done
    fail "$1: no window titled '$title' within 120 s"
}
start_portal first
first=$portal

wine "$state" minimize "$title" || fail "the first window could not be minimised"
echo "first: window minimised"

status=0
timeout 30 wine "$exe" >"$out/portal-second.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "second start: exit code $status (124: still running after 30 s)"
kill -0 "$first" 2>/dev/null || fail "the first portal ended when the second started"
restored=1
for _ in $(seq 1 50); do
    wine "$state" iconic "$title" && sleep 0.1 || { restored=0; break; }
done
[ "$restored" -eq 0 ] || fail "second start: the first window is still minimised"
count="$(wine "$state" count "$title" | tr -d '\r')"
[ "$count" = 1 ] || fail "second start: $count windows titled '$title'"
import -window root "$out/restored.png"
echo "second: exit code 0; the first window restored and the only one"

window="$(xdotool search --onlyvisible --name "^$title\$" | head -n1)"
close_window "$first" "$window" "the first portal"
start_portal after-close
echo "after close: a new start runs"
