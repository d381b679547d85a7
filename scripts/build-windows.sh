#!/usr/bin/env bash
# Cross-builds koriv-portal.exe and its tests for 64-bit Windows with MinGW-w64
# against the cached Qt for Windows (built first when missing), then deploys
# the executable with the DLLs and plugins it needs into $WIN_BUILD_DIR/dist,
# stripped and signed (packaging/windows/sign.sh says where the key comes from).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${WIN_BUILD_DIR:-$root/build-windows}"
qt="${KORIV_QT_WINDOWS:-${XDG_CACHE_HOME:-$HOME/.cache}/koriv/qt-6.4.2-mingw64}"
export KORIV_QT_WINDOWS="$qt"
start=$SECONDS

# The host compiler and libdeflate too: the map tiler is built for this machine.
"$root/scripts/install-deps.sh" g++ make libdeflate-dev \
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
    nsis wixl msitools wine64 osslsigncode openssl
"$root/scripts/build-qt-windows.sh"
libdeflate="${KORIV_LIBDEFLATE_WINDOWS:-${XDG_CACHE_HOME:-$HOME/.cache}/koriv/libdeflate-mingw64}"
KORIV_LIBDEFLATE_WINDOWS="$libdeflate" "$root/scripts/build-libdeflate-windows.sh"
[ "${KORIV_WINDOWS_SETUP_ONLY:-0}" = 1 ] && exit 0

# grep reads the whole list: stopping at the first match would end dpkg-query
# with SIGPIPE, which pipefail turns into a failure of the script.
host_info="$(dpkg-query -L qt6-base-dev | grep '/cmake/Qt6HostInfo$')"
host_cmake="$(dirname "${host_info%%$'\n'*}")"
cmake -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
    -DLIBDEFLATE_INCLUDE_DIR="$libdeflate/include" -DLIBDEFLATE_LIBRARY="$libdeflate/lib/libdeflate.a" \
    -DCMAKE_BUILD_TYPE=Release \
    -DKORIV_WERROR="${KORIV_WERROR:-ON}" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/tests/windows/wine-run.sh" \
    -DCMAKE_INSTALL_PREFIX="$build/dist" >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}"
echo "windows: built after $((SECONDS - start)) s"

rm -rf "$build/dist"
cmake --install "$build"
"$root/tests/windows/check-deployment.sh" "$build/dist"
# Signed with the organisation's key, verified against its root
# (KORIV_SIGN_ROOT); else with the build's test certificate, against its root.
"$root/tests/windows/check-signatures.sh" "${KORIV_SIGN_ROOT:-$build/test-signing/root.crt}" \
    "$build/dist" "$build/packaging-helpers/koriv-shortcut-id.exe" >"$build/signatures.log" \
    || { cat "$build/signatures.log" >&2; exit 1; }
echo "windows: $(grep -c '^signed: ' "$build/signatures.log") files signed and verified, a changed byte detected"
echo "windows: deployed into $build/dist after $((SECONDS - start)) s"
