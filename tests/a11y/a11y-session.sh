# Sourced by the tests that run where a screen reader would meet the portal:
# begin_a11y_session.

source "$(dirname "${BASH_SOURCE[0]}")/../support/x-session.sh"

# begin_a11y_session "$@": reruns the calling script in a private D-Bus
# session, gone when it ends, then starts there an X server (Xvfb) and the
# accessibility bus of AT-SPI, and switches Qt's AT-SPI bridge on for what the
# script runs next. Leaves $workdir/bus.log, the bus's output.
begin_a11y_session() {
    if [ -z "${KORIV_A11Y_SESSION:-}" ]; then
        require_tools dbus-run-session gdbus Xvfb /usr/libexec/at-spi-bus-launcher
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
}
