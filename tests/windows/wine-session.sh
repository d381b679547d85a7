# Sourced by the tests that run Windows programs under wine: the path and
# failure helpers, a throwaway wine prefix, and, for those that need a
# display, desktop folders and an Xvfb of their own; all gone when the script
# exits. Whatever wine would add to the desktop's menus lands in
# $WINE_SESSION_DESKTOP, never in the user's own folders.
#   wine_test_folders <build-windows> <name>
#                                        sets build (absolute) and out, the
#                                        test's own folder <build>/<name>, made afresh
#   start_wine_prefix                    a prefix only, no display
#   start_wine_session <folder>          a prefix and a display, its log in <folder>
# With a display, a failure leaves a screenshot as <folder>/failure.png.

# This folder, where the tests' scripts and helpers are.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

wine_test_folders() {
    build="$(cd "$1" && pwd)"
    out="$build/$2"
    rm -rf "$out"
    mkdir -p "$out"
}

# A Unix path as wine's Z: drive names it.
windows_path() { local p; p="$(realpath -m "$1")"; echo "Z:${p//\//\\}"; }

fail() {
    if [ -n "${WINE_SESSION_SHOTS:-}" ]; then
        import -window root "$WINE_SESSION_SHOTS/failure.png" 2>/dev/null || true
        echo "FAIL: $* (screen: $WINE_SESSION_SHOTS/failure.png)" >&2
    else
        echo "FAIL: $*" >&2
    fi
    exit 1
}

# Closes <window> with Alt+F4, as a user does, and fails unless <pid>, a child
# of this shell, then ends within 60 s with exit code 0.
#   close_window <pid> <window> <what the messages call it>
close_window() {
    local status=0
    xdotool windowfocus --sync "$2"
    xdotool key --window "$2" alt+F4
    timeout 60 tail --pid="$1" -f /dev/null || fail "$3 still runs 60 s after Alt+F4"
    wait "$1" || status=$?
    [ "$status" -eq 0 ] || fail "$3: exit code $status after Alt+F4"
}

start_wine_prefix() {
    WINEPREFIX="$(mktemp -d)"
    # winemenubuilder off: it would copy Start-menu entries into the desktop's menus.
    export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    trap stop_wine_session EXIT
    timeout 300 wineboot --init >/dev/null 2>&1 || true
}

start_wine_session() {
    local logs="$1"
    WINE_SESSION_DESKTOP="$(mktemp -d)"
    export XDG_DATA_HOME="$WINE_SESSION_DESKTOP/data" XDG_CONFIG_HOME="$WINE_SESSION_DESKTOP/config"

    local display_file="$logs/display"
    Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$display_file" 2>"$logs/xvfb.log" &
    WINE_SESSION_XVFB=$!
    trap stop_wine_session EXIT
    for _ in $(seq 1 100); do
        [ -s "$display_file" ] && break
        sleep 0.1
    done
    [ -s "$display_file" ] || { echo "Xvfb did not start: $(cat "$logs/xvfb.log")" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$display_file")"
    WINE_SESSION_SHOTS="$logs"
    start_wine_prefix
}

stop_wine_session() {
    wineserver -k 2>/dev/null || true
    [ -z "${WINE_SESSION_XVFB:-}" ] || kill "$WINE_SESSION_XVFB" 2>/dev/null || true
    rm -rf "$WINEPREFIX" "${WINE_SESSION_DESKTOP:-}"
}
