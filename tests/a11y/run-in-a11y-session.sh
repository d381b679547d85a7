#!/usr/bin/env bash
# Runs COMMAND where a screen reader would meet it (a11y-session.sh): a test
# program in which Qt tells the accessibility layer what changes.
#
# Usage: run-in-a11y-session.sh COMMAND [ARGUMENT...]
set -euo pipefail

source "$(dirname "$0")/a11y-session.sh"
begin_a11y_session "$@"

status=0
"$@" || status=$?
if [ "$status" -ne 0 ]; then
    echo "--- accessibility bus output"; cat "$workdir/bus.log"
fi
exit "$status"
