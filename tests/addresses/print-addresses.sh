#!/usr/bin/env bash
# koriv-portal --print-addresses with no display at all, its output
# redirected: the built-in addresses, each marked so, and exit status 0.
# Usage: print-addresses.sh <koriv-portal> <expected report> <policy file>
# Skipped (77) on a machine that has a policy file of its own.
set -euo pipefail
exe="$1" expected="$2" policy="$3"
if [ -e "$policy" ]; then
    echo "skipped: $policy exists on this machine"
    exit 77
fi
out="$(mktemp)" err="$(mktemp)"
trap 'rm -f "$out" "$err"' EXIT
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" --print-addresses >"$out" 2>"$err" || status=$?
cat "$out"
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status: $(cat "$err")" >&2; exit 1; }
[ ! -s "$err" ] || { echo "FAIL: standard error: $(cat "$err")" >&2; exit 1; }
diff -u "$expected" "$out" || { echo "FAIL: not the built-in addresses" >&2; exit 1; }
