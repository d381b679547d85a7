#!/usr/bin/env bash
# The Windows side of `make test`: cross-builds the portal and its tests
# (scripts/build-windows.sh), then runs under wine
#  1. the Qt test suite, through CTest, headless (offscreen platform);
#  2. the Win32 units' own test (scripts/test-windows-unit.sh);
#  3. the deployed koriv-portal.exe on Xvfb, clicked as a person would, and
#     started from a folder of DLLs, none of which it may load;
#  4. the ZIP, NSIS and MSI packages, signed, installed, upgraded and removed
#     silently.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${WIN_BUILD_DIR:-$root/build-windows}"
export KORIV_QT_WINDOWS="${KORIV_QT_WINDOWS:-${XDG_CACHE_HOME:-$HOME/.cache}/koriv/qt-6.4.2-mingw64}"
start=$SECONDS
stage() { echo "== windows: $1 ($((SECONDS - start)) s)"; }

"$root/scripts/install-deps.sh" wine wine64 xvfb xauth xdotool imagemagick fonts-dejavu-core unzip
WIN_BUILD_DIR="$build" "$root/scripts/build-windows.sh"
[ "${KORIV_WINDOWS_SETUP_ONLY:-0}" = 1 ] && exit 0
stage "built and deployed"

(
    export WINEPREFIX="$(mktemp -d)" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
    unset DISPLAY WAYLAND_DISPLAY
    timeout 300 wineboot --init >/dev/null 2>&1 || true
    cd "$build" && ctest --output-on-failure --timeout 900
)
stage "Qt tests passed under wine"

WIN_BUILD_DIR="$build/win32-tests" "$root/scripts/test-windows-unit.sh"
stage "Win32 units passed under wine"

"$root/tests/windows/portal-under-wine.sh" "$build"
stage "portal.exe passed under wine"

"$root/tests/windows/print-addresses-under-wine.sh" "$build"
stage "portal.exe --print-addresses passed under wine"

"$root/tests/windows/cwd-dlls-under-wine.sh" "$build"
stage "no DLL loaded from the current directory"

"$root/tests/windows/second-instance-under-wine.sh" "$build"
stage "a second portal.exe under wine brought the first forward"

"$root/tests/windows/installers-under-wine.sh" "$build"
stage "installers passed under wine"
