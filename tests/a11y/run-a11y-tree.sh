#!/usr/bin/env bash
# Runs the portal where a screen reader would meet it (a11y-session.sh). Then
# a11y_tree.py drives it and checks the tree it exposes.
#
# Usage: run-a11y-tree.sh PORTAL_EXECUTABLE A11Y_TREE_PY
set -euo pipefail

portal=$1
checker=$2

# The system's Python, which the distribution's pyatspi is installed for.
python=/usr/bin/python3

source "$(dirname "$0")/a11y-session.sh"

if [ -z "${KORIV_A11Y_SESSION:-}" ]; then
    require_tools xdotool "$python"
    "$python" -c 'import pyatspi' 2>/dev/null || { echo "missing: python3-pyatspi (scripts/install-deps.sh installs it)" >&2; exit 1; }
fi
begin_a11y_session "$@"

"$portal" >"$workdir/portal.log" 2>&1 &
pids+=($!)

status=0
# The portal names itself koriv-portal whatever its file is called.
"$python" "$checker" koriv-portal || status=$?
if [ "$status" -ne 0 ]; then
    echo "--- portal output"; cat "$workdir/portal.log"
    echo "--- accessibility bus output"; cat "$workdir/bus.log"
fi
exit "$status"
