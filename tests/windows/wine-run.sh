#!/usr/bin/env bash
# Runs one cross-built Qt test under wine, the way CTest runs a native one:
#   wine-run.sh <test.exe> [arguments...]
# wine hands a Windows program no Unix variable named QT_*, only WINEQT_* ones
# renamed, so every QT_* variable is passed on that way. Qt Test's output does
# not reach a pipe under wine: it goes to a file, printed afterwards.
# Needs KORIV_QT_WINDOWS (the Qt prefix) and a WINEPREFIX made for the run.
set -uo pipefail
exe="$1"
shift
: "${KORIV_QT_WINDOWS:?set KORIV_QT_WINDOWS to the Qt for Windows prefix}"
: "${WINEPREFIX:?set WINEPREFIX to a wine prefix made for this run}"

source "$(dirname "$0")/wine-session.sh"  # windows_path

runtime_dirs=("$KORIV_QT_WINDOWS/bin")
for dll in libstdc++-6.dll libwinpthread-1.dll; do
    runtime_dirs+=("$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)")")
done
winepath_value=""
for dir in "${runtime_dirs[@]}"; do winepath_value+="$(windows_path "$dir");"; done
export WINEPATH="$winepath_value"
export WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"

export QT_PLUGIN_PATH="$(windows_path "$KORIV_QT_WINDOWS/plugins")"
# Offscreen on Windows reads fonts from a folder, by default one inside Qt.
export QT_QPA_FONTDIR="$(windows_path /usr/share/fonts/truetype/dejavu)"
while IFS='=' read -r name _; do
    [[ "$name" == QT_* ]] && export "WINE$name=${!name}"
done < <(env)

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
wine "$exe" -o "$(windows_path "$log"),txt" "$@" </dev/null &
pid=$!
# A test process must end by itself once Qt Test has written its totals: one
# still there 20 s later is stuck in exit, and the test fails. Under wine with
# MinGW's runtime a process gets stuck so when Qt first loaded its image
# plugins on a worker thread (docs/WINDOWS.md, "A process stuck in exit under wine").
limit=$((SECONDS + ${KORIV_WINE_TEST_TIMEOUT:-300}))
finished_at=""
while kill -0 "$pid" 2>/dev/null; do
    if [ -z "$finished_at" ] && grep -q '^\*\*\*\*\*\*\*\*\* Finished testing of' "$log" 2>/dev/null; then
        finished_at=$SECONDS
    fi
    if [ -n "$finished_at" ] && [ $((SECONDS - finished_at)) -ge 20 ]; then
        kill -9 "$pid" 2>/dev/null
        cat "$log"
        echo "wine-run: FAIL: the test process did not exit within 20 s of its last line"
        exit 1
    fi
    if [ $SECONDS -ge $limit ]; then
        kill -9 "$pid" 2>/dev/null
        cat "$log"
        echo "wine-run: timed out after ${KORIV_WINE_TEST_TIMEOUT:-300} s"
        exit 1
    fi
    sleep 0.2
done
wait "$pid"
status=$?
cat "$log"
exit $status
