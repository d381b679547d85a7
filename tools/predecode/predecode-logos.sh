#!/usr/bin/env bash
# Rewrites images/predecoded/ from the tile logos in images/: run it after
# changing a logo, and commit the results.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BUILD_DIR:-$root/build-predecode}"
"$root/scripts/install-deps.sh" cmake make g++ qt6-base-dev

cmake -S "$root/tools/predecode" -B "$build" >/dev/null
cmake --build "$build" --parallel 2
mkdir -p "$root/images/predecoded"
"$build/predecode" "$root/images/predecoded" "$root"/images/KorivLogo*.png
