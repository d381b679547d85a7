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
QT_QPA_PLATFORM=offscreen "$build/logogen" --icon "$out"
convert $(for s in 16 24 32 48 64 128 256; do echo "$out/koriv-portal-$s.png"; done) \
    "$out/koriv-portal.ico"
