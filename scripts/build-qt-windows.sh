#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (x86_64-w64-mingw32, posix threads) from Debian's
# own qt6-base source, Release and shared, with only what the portal uses:
# Core, Gui, Widgets and Test, the windows and offscreen platform
# plugins, PNG and ICO images, and Qt's bundled zlib, libpng, pcre2, harfbuzz
# and freetype. The result is cached outside the work tree:
#
#   KORIV_QT_WINDOWS   the install prefix (default ~/.cache/koriv/qt-6.4.2-mingw64)
#
# When the prefix holds a build of this very recipe (its stamp matches) the
# script does nothing. It installs the tools it needs with apt-get. With
# KORIV_WINDOWS_SETUP_ONLY=1 it stops once the source is configured: a quick
# check that a machine has all it takes, without the long build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/debian-source.sh"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/koriv"
prefix="${KORIV_QT_WINDOWS:-$cache/qt-6.4.2-mingw64}"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Debian's +dfsg tarball drops src/3rdparty/wintab, so tablet events (WinTab)
# are off; pens still arrive through Windows Ink. Direct2D must stay on: the
# windows plugin links against its DirectWrite font database. Only the separate
# Direct2D platform plugin is left out (direct2d1_1), which the portal never
# loads and which would compile the whole windows plugin a second time.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_icu=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_direct2d1_1=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF
)

# Qt 6.4.2 keeps dynamic OpenGL on when OpenGL is off, and the windows plugin
# then calls into the missing OpenGL loader: guard that call as the rest is.
patch_source() {
    local file="$1/src/plugins/platforms/windows/qwindowswindow.cpp"
    sed -i '/^static inline bool isSoftwareGl()$/,/^#if/ s/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' "$file"
    grep -q '^#if QT_CONFIG(dynamicgl) && QT_CONFIG(opengl)$' "$file" \
        || { echo "Qt for Windows: the OpenGL guard patch no longer applies to $file" >&2; exit 1; }
}

start=$SECONDS
# Installed first: the stamp below asks the compiler for its version.
"$root/scripts/install-deps.sh" dpkg-dev cmake ninja-build qt6-base-dev \
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix

# The very source of the host's Qt, which the cross build's QT_HOST_PATH uses
# for its tools and must match: a point release of Debian moves both together.
source_version="$(dpkg-query -W -f='${source:Version}' qt6-base-dev)"

# What shapes the result, and nothing else (comments here may change freely):
# the source version, the options, the patch, the toolchain and the compiler.
stamp="$( { echo "$source_version"; printf '%s\n' "${qt_options[@]}"; declare -f patch_source
            cat "$toolchain"; x86_64-w64-mingw32-g++-posix --version | sed -n 1p; } \
          | sha256sum | cut -c1-16)"
if [ -f "$prefix/.koriv-stamp" ] && [ "$(cat "$prefix/.koriv-stamp")" = "$stamp" ]; then
    echo "Qt for Windows: cached in $prefix"
    exit 0
fi

# A build of this recipe that was interrupted carries on where it stopped.
work="$cache/qt-windows-build"
if [ "$(cat "$work/.koriv-stamp" 2>/dev/null)" != "$stamp" ]; then
    rm -rf "$work"
    debian_source "qt6-base=$source_version" "$work"
    src="$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)"
    patch_source "$src"
    echo "Qt for Windows: source ready after $((SECONDS - start)) s"

    cmake -S "$src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$(dpkg-query -L qt6-base-dev | grep -m1 "/cmake/Qt6HostInfo$" | xargs dirname)" \
        -DCMAKE_INSTALL_PREFIX="$prefix" "${qt_options[@]}" > "$work/configure.log"
    echo "$stamp" > "$work/.koriv-stamp"
    echo "Qt for Windows: configured after $((SECONDS - start)) s"
fi
if [ "${KORIV_WINDOWS_SETUP_ONLY:-0}" = 1 ]; then
    echo "Qt for Windows: set-up only, stopping before the build"
    exit 0
fi

rm -rf "$prefix"
nice cmake --build "$work/build" --parallel "$jobs"
cmake --install "$work/build" >/dev/null
# Release DLLs still carry symbol tables; the prefix is four times smaller without.
find "$prefix" \( -name '*.dll' -o -name '*.exe' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
echo "$stamp" > "$prefix/.koriv-stamp"
rm -rf "$work"
echo "Qt for Windows: installed in $prefix after $((SECONDS - start)) s"
