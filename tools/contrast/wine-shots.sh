#!/bin/bash
# Screenshots of the deployed Windows portal under wine, in one contrast theme
# and one scaling or text size: home, a notice, the map list, a map at its
# default view and zoomed, the place finder with results, the keys card.
#   wine-shots.sh DIST OUT THEME DPI FONT
#     DIST   the deployed tree (build-windows/dist)
#     OUT    folder for the PNGs, named THEME-DPI-FONT-PAGE.png
#     THEME  black | white | off (as tests/windows/high-contrast.cpp takes it)
#     DPI    96, 144 (150 %), 192 (200 %): LogPixels of the session
#     FONT   the system fonts' height in pixels at that DPI's 96 (12 = standard, 24 = 200 %)
# Needs WINEPREFIX (an initialised prefix of your own) and DISPLAY (an Xvfb
# large enough for the window at that DPI, 3840x2160 for 200 %), xdotool and
# ImageMagick's import. Pages are reached by keys, as a keyboard user does.
set -eu
dist=$1 out=$2 theme=$3 dpi=$4 font=$5
name="$out/$theme-$dpi-$font"
mkdir -p "$out"
exe="$dist/bin/koriv-portal.exe"
helper="$dist/../test-helpers/high-contrast.exe"

reg() { wine reg add "$@" /f >/dev/null 2>&1; }
reg 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi"
reg 'HKCU\Software\Wine\Fonts' /v LogPixels /t REG_DWORD /d "$dpi"
reg 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$dpi"
# LOGFONTW: height, width, escapement, orientation, weight, eight bytes, face name.
logfont=$(python3 -c "
import struct
b = struct.pack('<lllll8B', -$font, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0)
print((b + 'Tahoma'.encode('utf-16-le').ljust(64, b'\0')).hex())")
for v in MessageFont IconFont StatusFont MenuFont CaptionFont SmCaptionFont; do
    reg 'HKCU\Control Panel\Desktop\WindowMetrics' /v $v /t REG_BINARY /d "$logfont"
done
wine "$helper" "$theme" >/dev/null 2>&1 || true
wineserver -w

wine "$exe" >"$name.log" 2>&1 &
pid=$!
window=""
for _ in $(seq 1 120); do
    window="$(xdotool search --onlyvisible --name '^Vivevoz KORIV$' 2>/dev/null | head -n1)" && [ -n "$window" ] && break
    sleep 0.5
done
[ -n "$window" ] || { echo "no window" >&2; kill $pid; exit 1; }
sleep 3
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "$theme $dpi $font: window ${WIDTH}x$HEIGHT at $X,$Y"
shot() { sleep "${2:-1.5}"; import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$name-$1.png"; }
key() { xdotool key --window "$window" "$@"; sleep 0.3; }
xdotool mousemove $((X + WIDTH - 5)) $((Y + 5))   # pointer out of the way, over the top bar

key Right Left                  # the ring on the first tile
shot home
for _ in 1 2 3 4 5 6 7 8 9; do key Right; done
key Return                      # BROXEN: its notice
key Tab
shot notice
key Escape
key Left Left Return            # KTVS: the map list
key Down
shot list 3
key Return                      # the focused row's map
shot map 6
key plus plus                   # zoomed: the zoom control and the overview
shot map-zoomed 5
key ctrl+f
xdotool type --delay 120 "saint"
shot finder 2
key Escape
key F1
shot keys
key Escape
kill $pid 2>/dev/null || true
wineserver -k 2>/dev/null || true
ls "$name"-*.png
