#!/usr/bin/env bash
# Builds libdeflate, which inflates the map tiles, as a static library for
# 64-bit Windows (MinGW-w64) from Debian's own source of the host's
# libdeflate-dev, and caches it outside the work tree:
#
#   KORIV_LIBDEFLATE_WINDOWS   the install prefix (default
#                              ~/.cache/koriv/libdeflate-mingw64), holding
#                              include/libdeflate.h and lib/libdeflate.a
#
# When the prefix holds a build of this very recipe (its stamp matches) the
# script does nothing. It takes a few seconds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/debian-source.sh"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/koriv"
prefix="${KORIV_LIBDEFLATE_WINDOWS:-$cache/libdeflate-mingw64}"

"$root/scripts/install-deps.sh" dpkg-dev make libdeflate-dev gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
source_version="$(dpkg-query -W -f='${source:Version}' libdeflate-dev)"
stamp="$( { echo "$source_version"; x86_64-w64-mingw32-gcc-posix --version | sed -n 1p; } | sha256sum | cut -c1-16)"
if [ "$(cat "$prefix/.koriv-stamp" 2>/dev/null)" = "$stamp" ]; then
    exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
debian_source "libdeflate=$source_version" "$work"
src="$(find "$work" -maxdepth 1 -type d -name 'libdeflate-*' | head -n1)"
# Its Makefile names the static library libdeflatestatic.lib for MinGW, and
# cannot derive the archiver from a compiler named *-gcc-posix.
make -s -C "$src" -j"${JOBS:-$(nproc 2>/dev/null || echo 2)}" \
    CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar libdeflatestatic.lib
rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib"
cp "$src/libdeflate.h" "$prefix/include/"
cp "$src/libdeflatestatic.lib" "$prefix/lib/libdeflate.a"
echo "$stamp" > "$prefix/.koriv-stamp"
echo "libdeflate for Windows: built in $prefix"
