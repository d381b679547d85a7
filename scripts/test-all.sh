#!/usr/bin/env bash
# What `make test` runs once the Linux build is done: the Linux suite, the
# sanitizer build and suite, the fuzzers for a bounded time, then the Windows
# build and its tests under wine.
#
# On a machine without Qt for Windows in its cache, that build (the longest
# step by far) starts in the background, at low priority, as soon as its
# sources are set up, and takes whatever the Linux and sanitizer stages leave
# of the processors; the Windows stage waits for it. Stopped early, it carries
# on where it stopped the next time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build="${BUILD_DIR:-build}"
windows="${WIN_BUILD_DIR:-$root/build-windows}"
start=$SECONDS
stage() { echo "== make test: $1 ($((SECONDS - start)) s)"; }

# Set up (tools installed, source fetched and configured) in the foreground,
# so that apt-get never runs beside anything else; then built behind.
KORIV_WINDOWS_SETUP_ONLY=1 "$root/scripts/build-qt-windows.sh"
mkdir -p "$windows"
qt_log="$windows/qt-windows-build.log"
# A session of its own, so that a failure here ends the whole build with it.
setsid nice -n 19 "$root/scripts/build-qt-windows.sh" >"$qt_log" 2>&1 &
qt_build=$!
trap 'kill -- -"$qt_build" 2>/dev/null || true' EXIT
stage "Qt for Windows builds in the background (log: $qt_log)"

(cd "$build" && ctest --output-on-failure --timeout 300)
stage "Linux suite passed"

make -C "$root" test-sanitize
stage "sanitizer suite passed"

make -C "$root" fuzz FUZZ_SECONDS=30
stage "fuzzers passed"

if ! wait "$qt_build"; then
    tail -n 40 "$qt_log" >&2
    echo "Qt for Windows failed to build; the whole log is $qt_log" >&2
    exit 1
fi
trap - EXIT
stage "Qt for Windows ready: $(tail -n 1 "$qt_log")"

make -C "$root" test-windows
stage "Windows suite passed"
