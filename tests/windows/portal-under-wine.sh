#!/usr/bin/env bash
# The deployed koriv-portal.exe under wine on Xvfb, used as a person would:
#  - the window "Vivevoz KORIV" appears and a screenshot shows the grid;
#  - each address tile hands its address, whole and once, through the real
#    Windows launcher to a fake browser registered in a throwaway prefix;
#  - with no handler for the scheme, the click ends in the launch refusal;
#  - KTVS then a row shows a map;
#  - closing the window ends the program with exit code 0.
# Usage: portal-under-wine.sh <build-windows folder>
# Screenshots and logs are left in <build-windows>/portal-under-wine/.
set -euo pipefail
build="$(cd "$1" && pwd)"
exe="$build/dist/bin/koriv-portal.exe"
browser="$build/test-helpers/fake-browser.exe"
addresses="$build/test-helpers/addresses.txt"
out="$build/portal-under-wine"
rm -rf "$out"
mkdir -p "$out"

here="$(cd "$(dirname "$0")" && pwd)"
source "$here/wine-session.sh"
start_wine_session "$out"

windows_path() { local p; p="$(realpath -m "$1")"; echo "Z:${p//\//\\}"; }
fail() { import -window root "$out/failure.png" 2>/dev/null || true; echo "FAIL: $* (screen: $out/failure.png)" >&2; exit 1; }

# --- the fake browser, for http and https, machine-wide (wine reads HKLM) ---
received="$out/received.txt"
: > "$received"
register_browser() {
    local scheme="$1"
    local key="HKLM\\Software\\Classes\\$scheme"
    wine reg add "$key" /ve /d "URL:$scheme" /f >/dev/null
    wine reg add "$key" /v "URL Protocol" /d "" /f >/dev/null
    wine reg add "$key\\shell\\open\\command" /ve \
        /d "\"$(windows_path "$browser")\" \"$(windows_path "$received")\" \"%1\"" /f >/dev/null
}
register_browser http
register_browser https

# --- start the portal and find its window ---
log="$out/portal.log"
WINEQT_FORCE_STDERR_LOGGING=1 wine "$exe" >"$log" 2>&1 &
portal=$!
window="$(timeout 120 xdotool search --sync --onlyvisible --name '^Vivevoz KORIV$' | head -n1)" \
    || fail "no window titled 'Vivevoz KORIV' within 120 s"
eval "$(xdotool getwindowgeometry --shell "$window")"   # X, Y, WIDTH, HEIGHT of the client area
echo "window $window at ${X},${Y}, ${WIDTH}x${HEIGHT}"

shot() { import -window root "$out/$1.png"; }
pixel() { convert "$out/$1.png" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
# Waits until the pixel at ($2,$3) of a fresh screenshot $1 has colour $4.
wait_for_pixel() {
    for _ in $(seq 1 100); do
        shot "$1"
        [ "$(pixel "$1" "$2" "$3")" = "$4" ] && return 0
        sleep 0.2
    done
    fail "$1: pixel ($2,$3) is $(pixel "$1" "$2" "$3"), expected $4"
}

# The grid's geometry: four square cells across, margin 20, gaps 10, under a
# 56 px top bar; a scroll bar, if any, sits over the right margin.
navy=0B3C5D white=FFFFFF page=EEF2F6
bar=56
cell=$(( (WIDTH - 70) / 4 ))
tile_x() { echo $(( X + 20 + ($1 % 4) * (cell + 10) )); }
tile_y() { echo $(( Y + bar + 20 + ($1 / 4) * (cell + 10) )); }
click() { xdotool mousemove "$1" "$2" click 1; }

# --- the home grid ---
wait_for_pixel home $(( X + 5 )) $(( Y + 5 )) $navy
for i in $(seq 0 10); do
    # the tile's white panel, just inside its left edge at mid-height
    got="$(pixel home $(( $(tile_x $i) + 3 )) $(( $(tile_y $i) + cell / 2 )))"
    [ "$got" = "$white" ] || fail "home: tile $i panel is $got, expected $white"
done
got="$(pixel home $(( $(tile_x 11) + cell / 2 )) $(( $(tile_y 11) + cell / 2 )))"
[ "$got" = "$page" ] || fail "home: the twelfth cell is $got, expected empty page $page"
echo "home: eleven tiles where the grid puts them, the twelfth cell empty"

# --- every address tile, clicked on its logo, reaches the browser whole ---
mapfile -t expected < "$addresses"
address_tiles=(0 1 2 3 4 5 6 8)
for k in "${!address_tiles[@]}"; do
    i=${address_tiles[$k]}
    click $(( $(tile_x $i) + cell / 2 )) $(( $(tile_y $i) + cell / 2 + 10 ))
    for _ in $(seq 1 100); do
        [ "$(wc -l < "$received")" -gt "$k" ] && break
        sleep 0.1
    done
    got="$(sed -n "$((k + 1))p" "$received")"
    [ "$got" = "${expected[$k]}" ] || fail "tile $i: browser got '$got', expected '${expected[$k]}'"
done
sleep 1  # a second delivery of any click would show up by now
[ "$(wc -l < "$received")" -eq 8 ] || fail "the browser got $(wc -l < "$received") addresses for 8 clicks"
echo "launcher: the eight addresses reached the browser once each, unchanged"

# --- no handler for https: the click ends in the refusal, the browser gets nothing ---
wine reg delete 'HKLM\Software\Classes\https' /f >/dev/null
wine reg delete 'HKCU\Software\Classes\https' /f >/dev/null 2>&1 || true
click $(( $(tile_x 1) + cell / 2 )) $(( $(tile_y 1) + cell / 2 + 10 ))
refusal="Could not launch ${expected[1]}"
for _ in $(seq 1 100); do
    grep -qF "$refusal" "$log" && break
    sleep 0.1
done
grep -qF "$refusal" "$log" || fail "no '$refusal' reported; portal log: $(cat "$log")"
[ "$(wc -l < "$received")" -eq 8 ] || fail "the browser was run with no handler registered"
echo "launcher: with no https handler, '$refusal'"

# --- KTVS, then the first map of the list ---
click $(( $(tile_x 7) + cell / 2 )) $(( $(tile_y 7) + cell / 2 + 10 ))
# The first row's album glyph: its spine, 5 px into the glyph, 16 px from the
# row's left edge, in the product's teal.
row=44 teal=1D7874
wait_for_pixel list $(( X + 16 + 5 )) $(( Y + bar + row / 2 )) $teal
click $(( X + WIDTH / 2 )) $(( Y + bar + row / 2 ))
# A map fills the body with many colours; the empty page has one.
for _ in $(seq 1 100); do
    shot map
    colours="$(convert "$out/map.png" -crop "$((WIDTH - 40))x200+$((X + 20))+$((Y + bar + 40))" \
               -unique-colors -format '%w' info:)"
    [ "$colours" -gt 200 ] && break
    sleep 0.2
done
[ "$colours" -gt 200 ] || fail "map page: only $colours colours in the body, no map shown"
echo "map: shown ($colours colours in a strip of the body)"

# --- closing the window ends the program cleanly ---
xdotool windowfocus --sync "$window"
xdotool key --window "$window" alt+F4
status=0
timeout 60 tail --pid="$portal" -f /dev/null || fail "still running 60 s after Alt+F4"
wait "$portal" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status after closing the window"
echo "close: exit code 0"
