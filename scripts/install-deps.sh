#!/usr/bin/env bash
# Installs what building, running and testing the portal needs and is missing.
# On Debian or Ubuntu it uses apt-get (through sudo when not root); elsewhere it
# lists what to install and stops. Given package names, it sees to those instead.
set -euo pipefail

packages=("$@")
[ ${#packages[@]} -gt 0 ] || packages=(
    cmake make g++ pkg-config
    qt6-base-dev
    libdeflate-dev # map tiles are inflated straight into their own memory
    libxcb1-dev    # the portal checks the X display itself before Qt starts
    libxcb-damage0-dev  # make bench: start-up timed from outside through the X server
    fonts-dejavu-core
    xdg-utils      # the system URL launcher on Linux, and its end-to-end tests
    xvfb xauth     # a display for smoke tests and screenshots
    dpkg-dev file                  # the .deb: dpkg-shlibdeps works out its dependencies, CPack finds them with file
    desktop-file-utils appstream   # validators of the desktop entry and its metadata
    clang libclang-rt-14-dev  # the fuzzers: clang and its libFuzzer and sanitizer runtimes
    dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0 xdotool libglib2.0-bin  # the screen-reader tree test
)

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "This machine has no apt-get. Install by hand: a C++20 compiler, CMake >= 3.21," >&2
    echo "Qt 6.4+ (Core, Gui, Widgets, Test), xdg-utils, Xvfb and the DejaVu fonts;" >&2
    echo "for the packaging tests also dpkg-dev, desktop-file-utils and appstream;" >&2
    echo "for the fuzzers clang with its libFuzzer and sanitizer runtimes." >&2
    exit 1
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
# sudo clears the environment: the frontend is passed through env.
sudo=(env DEBIAN_FRONTEND=noninteractive)
[ "$(id -u)" -eq 0 ] || sudo=(sudo env DEBIAN_FRONTEND=noninteractive)
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
