#!/usr/bin/env bash
# The deployed koriv-portal.exe started from a folder full of DLLs, under
# wine: no DLL may be loaded from the current directory. The folder holds
# copies of the DLLs deployed beside the executable (a runtime missing from
# the deployment would be taken from there) and a do-nothing DLL under the
# name of every system DLL the deployed files import and of those Qt may ask
# for by name at run time. The loader's trace (WINEDEBUG=+loaddll) says where
# each DLL came from; it must name the deployed Qt DLLs, or it shows nothing.
# Usage: cwd-dlls-under-wine.sh <build-windows folder> [dist folder]
# The trace is left in <build-windows>/cwd-dlls/.
set -euo pipefail
source "$(dirname "$0")/wine-session.sh"  # sets here, this folder
wine_test_folders "$1" cwd-dlls
dist="$(cd "${2:-$build/dist}" && pwd)"
probe="$build/test-helpers/probe.dll"
mkdir -p "$out/cwd"
objdump=x86_64-w64-mingw32-objdump

cp "$build/dist"/bin/*.dll "$out/cwd/"
names="$(find "$dist" -iname '*.exe' -o -iname '*.dll' | xargs -d '\n' "$objdump" -p \
    | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u)"
# Loaded by name while running, not imported.
names+=$'\n'"opengl32sw.dll d3dcompiler_47.dll libegl.dll libglesv2.dll wintab32.dll uiautomationcore.dll dbghelp.dll"
for name in $names; do
    [ -e "$out/cwd/$name" ] || [ -n "$(find "$out/cwd" -maxdepth 1 -iname "$name" -print -quit)" ] \
        || cp "$probe" "$out/cwd/$name"
done

start_wine_session "$out"

trace="$out/loaddll.log"
(cd "$out/cwd" && WINEDEBUG=+loaddll exec wine "$dist/bin/koriv-portal.exe") >"$out/portal.log" 2>"$trace" &
pid=$!
window="$(timeout 120 xdotool search --sync --onlyvisible --name '^Vivevoz KORIV$' | head -n1)" \
    || fail "the portal showed no window: $(tail -n 5 "$trace")"
xdotool windowfocus --sync "$window"
xdotool key --window "$window" alt+F4
timeout 60 tail --pid="$pid" -f /dev/null || fail "the portal did not close"

# The trace doubles each backslash of a path.
loaded() { grep -i 'Loaded L"' "$trace" | sed 's/.*Loaded L"\([^"]*\)".*/\1/; s/\\\\/\\/g'; }
dist_windows="$(echo "${dist//\//\\}" | tr '[:upper:]' '[:lower:]')"
loaded | tr '[:upper:]' '[:lower:]' | grep -qF "${dist_windows}\\bin\\qt6core.dll" \
    || fail "the loader's trace does not show Qt6Core.dll from the deployed folder: $(loaded | head -n 5)"
cwd_windows="$(echo "${out//\//\\}\\cwd\\" | tr '[:upper:]' '[:lower:]')"
from_cwd="$(loaded | tr '[:upper:]' '[:lower:]' | grep -F "$cwd_windows" || true)"
[ -z "$from_cwd" ] || fail "loaded from the current directory: $from_cwd"
echo "current directory: $(ls "$out/cwd" | wc -l) DLLs there, none loaded; $(loaded | sort -u | wc -l) DLLs loaded from elsewhere"
