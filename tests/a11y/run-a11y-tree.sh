#!/usr/bin/env bash
# Runs the portal where a screen reader would meet it: its own X server (Xvfb),
# a private D-Bus session with the accessibility bus and registry of AT-SPI,
# and Qt's AT-SPI bridge switched on. Then a11y_tree.py drives it and checks
# the tree it exposes.
#
# Usage: run-a11y-tree.sh PORTAL_EXECUTABLE A11Y_TREE_PY
set -euo pipefail

portal=$1
checker=$2

# The system's Python, which the distribution's pyatspi is installed for.
python=/usr/bin/python3

source "$(dirname "$0")/../support/x-session.sh"

if [ -z "${KORIV_A11Y_SESSION:-}" ]; then
    require_tools dbus-run-session gdbus Xvfb xdotool "$python" /usr/libexec/at-spi-bus-launcher
    "$python" -c 'import pyatspi' 2>/dev/null || { echo "missing: python3-pyatspi (scripts/install-deps.sh installs it)" >&2; exit 1; }
    # A private session bus, gone when this script ends.
    KORIV_A11Y_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

begin_x_session
start_xvfb a11y
export DISPLAY="$display"

# The accessibility bus; the registry is started on it on first use.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$workdir/bus.log" 2>&1 &
pids+=($!)
gdbus wait --session --timeout 20 org.a11y.Bus

# Qt's AT-SPI bridge comes with its xcb platform; the offscreen one has none.
# The bus is this session's, never one named from outside.
unset AT_SPI_BUS_ADDRESS
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_QPA_PLATFORM=xcb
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
