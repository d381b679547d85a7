#!/usr/bin/env bash
# The deployed koriv-portal.exe under wine on Xvfb, used as a person would:
#  - the window "Vivevoz KORIV" appears and a screenshot shows the grid;
#  - each address tile hands its address, whole and once, through the real
#    Windows launcher to a fake browser registered in a throwaway prefix;
#  - with no handler for the scheme, the click ends in the launch refusal;
#  - KTVS then a row shows a map;
#  - closing the window ends the program with exit code 0;
#  - with a map open, log-off's WM_QUERYENDSESSION and WM_ENDSESSION, sent
#    alone and then by `wineboot --end-session`, end it with exit code 0.
# Usage: portal-under-wine.sh <build-windows folder>
# Screenshots and logs are left in <build-windows>/portal-under-wine/.
set -euo pipefail
source "$(dirname "$0")/wine-session.sh"  # sets here, this folder
wine_test_folders "$1" portal-under-wine
exe="$build/dist/bin/koriv-portal.exe"
browser="$build/test-helpers/fake-browser.exe"
end_session="$build/test-helpers/end-session.exe"
addresses="$build/test-helpers/addresses.txt"

start_wine_session "$out"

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
# Sets portal (the pid), window, and X, Y, WIDTH, HEIGHT of its client area.
start_portal() {
    log="$out/portal-$1.log"
    WINEQT_FORCE_STDERR_LOGGING=1 wine "$exe" >"$log" 2>&1 &
    portal=$!
    # xdotool gives up on a window that goes away while it looks, as wine's
    # short-lived windows do at start-up: asked again until it answers.
    local geometry=""
    for _ in $(seq 1 240); do
        window="$(xdotool search --onlyvisible --name '^Vivevoz KORIV$' 2>/dev/null | head -n1)" \
            && [ -n "$window" ] && geometry="$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)" && break
        geometry=""
        sleep 0.5
    done
    [ -n "$geometry" ] || fail "$1: no window titled 'Vivevoz KORIV' within 120 s"
    eval "$geometry"
    echo "$1: window $window at ${X},${Y}, ${WIDTH}x${HEIGHT}"
}
start_portal main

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

# The grid's cells for this window's width, from the tile table and the grid's
# geometry (tile-grid.exe), under a 56 px top bar; a scroll bar, if any, sits
# over the right margin.
navy=0B3C5D white=FFFFFF page=EEF2F6
bar=56
WINEPATH="$(windows_path "$build/dist/bin")" wine "$build/test-helpers/tile-grid.exe" "$WIDTH" \
    | tr -d '\r' >"$out/tile-grid.txt" || fail "tile-grid.exe: no grid"
kinds=() cell_x=() cell_y=() address_tiles=() empty_cells=() tiles=0
while read -r index kind _key x y size; do
    kinds[index]=$kind cell_x[index]=$x cell_y[index]=$y cell=$size
    case $kind in
        address) address_tiles+=("$index") ;;
        catalogue) catalogue=$index ;;
        empty) empty_cells+=("$index"); continue ;;
    esac
    tiles=$((tiles + 1))
done <"$out/tile-grid.txt"
[ "$tiles" -gt 0 ] && [ -n "${catalogue:-}" ] || fail "tile-grid.exe: $(cat "$out/tile-grid.txt")"
tile_x() { echo $(( X + cell_x[$1] )); }
tile_y() { echo $(( Y + bar + cell_y[$1] )); }
click() { xdotool mousemove "$1" "$2" click 1; }

# --- the home grid ---
wait_for_pixel home $(( X + 5 )) $(( Y + 5 )) $navy
for i in "${!kinds[@]}"; do
    if [ "${kinds[i]}" = empty ]; then
        got="$(pixel home $(( $(tile_x $i) + cell / 2 )) $(( $(tile_y $i) + cell / 2 )))"
        [ "$got" = "$page" ] || fail "home: empty cell $i is $got, expected the page's $page"
    else
        # the tile's white panel, just inside its left edge at mid-height
        got="$(pixel home $(( $(tile_x $i) + 3 )) $(( $(tile_y $i) + cell / 2 )))"
        [ "$got" = "$white" ] || fail "home: tile $i panel is $got, expected $white"
    fi
done
echo "home: $tiles tiles where the grid puts them, ${#empty_cells[@]} empty cell(s) after them"

# --- every address tile, clicked on its logo, reaches the browser whole ---
mapfile -t expected < "$addresses"
[ "${#expected[@]}" -eq "${#address_tiles[@]}" ] \
    || fail "${#expected[@]} addresses built in for ${#address_tiles[@]} address tiles"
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
[ "$(wc -l < "$received")" -eq "${#address_tiles[@]}" ] \
    || fail "the browser got $(wc -l < "$received") addresses for ${#address_tiles[@]} clicks"
echo "launcher: the ${#address_tiles[@]} addresses reached the browser once each, unchanged"

# --- no handler for https: the click ends in the refusal, the browser gets nothing ---
wine reg delete 'HKLM\Software\Classes\https' /f >/dev/null
wine reg delete 'HKCU\Software\Classes\https' /f >/dev/null 2>&1 || true
# the first address tile whose address is https
https=""
for k in "${!expected[@]}"; do
    [[ "${expected[k]}" == https://* ]] && { https=$k; break; }
done
[ -n "$https" ] || fail "no address tile opens an https address"
click $(( $(tile_x ${address_tiles[https]}) + cell / 2 )) $(( $(tile_y ${address_tiles[https]}) + cell / 2 + 10 ))
refusal="Could not launch ${expected[https]}"
for _ in $(seq 1 100); do
    grep -qF "$refusal" "$log" && break
    sleep 0.1
done
grep -qF "$refusal" "$log" || fail "no '$refusal' reported; portal log: $(cat "$log")"
[ "$(wc -l < "$received")" -eq "${#address_tiles[@]}" ] || fail "the browser was run with no handler registered"
echo "launcher: with no https handler, '$refusal'"

# --- KTVS, then the first map of the list ---
show_first_map() {
    click $(( $(tile_x $catalogue) + cell / 2 )) $(( $(tile_y $catalogue) + cell / 2 + 10 ))
    # The first row's album glyph: its spine, 5 px into the glyph, 16 px from
    # the row's left edge, in the product's teal.
    local row=44 teal=1D7874 colours=0
    wait_for_pixel "list-$1" $(( X + 16 + 5 )) $(( Y + bar + row / 2 )) $teal
    click $(( X + WIDTH / 2 )) $(( Y + bar + row / 2 ))
    # A map fills the body with many colours; the empty page has one.
    for _ in $(seq 1 100); do
        shot "map-$1"
        colours="$(convert "$out/map-$1.png" -crop "$((WIDTH - 40))x200+$((X + 20))+$((Y + bar + 40))" \
                   -format '%k' info:)"
        [ "$colours" -gt 200 ] && break
        sleep 0.2
    done
    [ "$colours" -gt 200 ] || fail "$1: map page: only $colours colours in the body, no map shown"
    echo "$1: map shown ($colours colours in a strip of the body)"
}
show_first_map main

# --- closing the window ends the program cleanly ---
close_window "$portal" "$window" "the portal"
echo "close: exit code 0"

# --- the session ends with a map open, the window never closed first ---
# Waits for the portal to be gone within 30 s of $asked, with exit code 0 or,
# when $2 is "or-ended", ended by SIGKILL (137) as wine ends what is left.
ended() {
    local status=0
    timeout 30 tail --pid="$portal" -f /dev/null || fail "$1: still running 30 s after the session ended"
    wait "$portal" || status=$?
    [ "$status" -eq 0 ] || { [ "${2:-}" = or-ended ] && [ "$status" -eq 137 ]; } \
        || fail "$1: exit code $status after the session ended"
    echo "$1: gone $(( ($(date +%s%N) - asked) / 1000000 )) ms after it was asked to end, exit code $status"
}
# Log-off's two messages and nothing else: the portal must agree and then end
# by itself, as no system is there to end it.
start_portal end-session
show_first_map end-session
asked=$(date +%s%N)
wine "$end_session" 'Vivevoz KORIV' || fail "end-session: the portal did not agree to end the session"
ended end-session
# wine's own end of the session: the same messages, then, as Windows does, wine
# ends the process once it has answered them, unless it has ended already.
start_portal wineboot
show_first_map wineboot
asked=$(date +%s%N)
timeout 60 wineboot --end-session || fail "wineboot --end-session failed or hung"
ended wineboot or-ended
