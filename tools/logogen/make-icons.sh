#!/usr/bin/env bash
# Regenerates the application icon in packaging/icons/: the PNGs drawn by
# logogen --icon and the Windows .ico assembled from them with ImageMagick.
# The SVG there is written by hand from the same geometry (icon.cpp).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BUILD_DIR:-$root/build-logogen}"
out="$root/packaging/icons"
"$root/scripts/install-deps.sh" cmake make g++ qt6-base-dev imagemagick

cmake -S "$root/tools/logogen" -B "$build" >/dev/null
cmake --build "$build" --parallel 2
# The sizes, and those of the .ico, from the one list the build reads too.
sizes="$out/sizes.txt"
QT_QPA_PLATFORM=offscreen "$build/logogen" --icon "$out" $(awk '/^[0-9]/ { print $1 }' "$sizes")
convert $(awk -v out="$out" '$2 == "window" { print out "/koriv-portal-" $1 ".png" }' "$sizes") \
    "$out/koriv-portal.ico"
