#!/usr/bin/env bash
# Builds the portal's Win32 units (no Qt) and their test for 64-bit Windows
# with MinGW-w64 and runs the test under wine, in a throwaway wine prefix.
# Installs CMake, the cross compiler and wine with apt-get when they are missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${WIN_BUILD_DIR:-$root/build/win32-tests}"
start=$SECONDS

"$root/scripts/install-deps.sh" cmake make g++-mingw-w64-x86-64-posix wine wine64
echo "windows unit: tools ready after $((SECONDS - start)) s"

cmake -S "$root/tests/win32" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DKORIV_WERROR="${KORIV_WERROR:-ON}" >/dev/null
cmake --build "$build" --parallel 2
echo "windows unit: built after $((SECONDS - start)) s"

prefix="$(mktemp -d)"
cleanup() {
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
}
trap cleanup EXIT
# No display is needed: console programs run headless. wine-mono and
# wine-gecko are not needed either, so wine is told not to offer them.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
# Bounded, so that a wine that hangs fails the run instead of stalling it.
timeout 300 wineboot --init >/dev/null 2>&1 || true
# Under wine this test has once been seen to stay running after its last
# check, for no cause found yet: a run that times out is tried once more, with
# a warning; a failed check fails at once.
status=0
timeout 150 wine "$build/tst_shellopen.exe" || status=$?
if [ $status -eq 124 ]; then
    echo "WARNING: windows unit: tst_shellopen.exe still running after 150 s; trying it once more" >&2
    status=0
    timeout 150 wine "$build/tst_shellopen.exe" || status=$?
fi
echo "windows unit: finished after $((SECONDS - start)) s"
exit $status
