#!/usr/bin/env bash
# Runs the benchmarks against a Release build in BUILD_DIR (default build/),
# each several times, and prints the median, minimum and maximum of every
# figure beside its target; writes the same to BUILD_DIR/bench.json.
# Runs its own Xvfb on a free display. Counts can be lowered for a quick look:
# KORIV_BENCH_STARTS (start-ups of each program per platform), KORIV_BENCH_ROUNDS
# (rounds of start-ups timed from outside), KORIV_BENCH_COLD (fresh processes
# per map) and KORIV_BENCH_SESSIONS (map sessions). KORIV_BENCH_BASELINE names
# another build directory, say of an earlier version, whose portal is timed from
# outside in the same rounds, for a before and after from one run. On a busy
# machine, KORIV_BENCH_REALTIME=1 runs Xvfb and the programs timed from outside
# under the real-time scheduler (chrt, when allowed), ahead of other work.
# The generated very large map is benchmarked when its tile package exists:
# KORIV_BENCH_BIG_PACKAGE (default BUILD_DIR/koriv-bench-tiles.pak, and the
# baseline's own beside it, for each build the package it cut) holding the map
# KORIV_BENCH_BIG_MAP (default images/carteKTVS-BENCH-A0.png).
# The maps are measured at every window body of KORIV_BENCH_SIZES (default
# "1000x800 1920x1080 3840x2160 2560x1440@2", logical pixels, @ the device
# pixel ratio); the main table holds 1000x800, a second one every size side by
# side. When KORIV_BENCH_BASELINE holds a bench_maps too (the same benchmark
# built against the earlier version), its maps are measured in the same rounds
# and shown beside. KORIV_BENCH_MAP_TIMEOUT_MS (default 30000) is how long a map
# may take to reach full detail before its run counts as never reaching it.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
starts=${KORIV_BENCH_STARTS:-15}
rounds=${KORIV_BENCH_ROUNDS:-15}
baseline=${KORIV_BENCH_BASELINE:+$(cd "$KORIV_BENCH_BASELINE" && pwd)}
colds=${KORIV_BENCH_COLD:-7}
sessions=${KORIV_BENCH_SESSIONS:-3}
big_package=${KORIV_BENCH_BIG_PACKAGE:-$build/koriv-bench-tiles.pak}
big_map=${KORIV_BENCH_BIG_MAP:-images/carteKTVS-BENCH-A0.png}
sizes=${KORIV_BENCH_SIZES:-1000x800 1920x1080 3840x2160 2560x1440@2}
map_timeout_ms=${KORIV_BENCH_MAP_TIMEOUT_MS:-30000}
samples=$(mktemp)
runtime=$(mktemp -d)
xvfb=

cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$samples" "$runtime"
}
trap cleanup EXIT

for n in $(seq 90 190); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
done
realtime=()
if [ -n "${KORIV_BENCH_REALTIME:-}" ] && chrt -f 20 true 2>/dev/null; then realtime=(chrt -f 20); fi
"${realtime[@]}" Xvfb ":$display" -screen 0 5200x3100x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done
export DISPLAY=":$display" XDG_RUNTIME_DIR="$runtime"
chmod 700 "$runtime"

load() { cut -d' ' -f1-3 /proc/loadavg; }
load_before=$(load)

# One start-up of $2 under platform $1, timed by the preloaded probe
# (bench/startup_probe): "<ms> <rss kB> <pss kB>".
start_once() {
    KORIV_BENCH_PROBE=$(date +%s%N) QT_QPA_PLATFORM=$1 \
        timeout 60 env LD_PRELOAD="$build/koriv_startup_probe.so" "$2" 2>/dev/null \
        | sed -n 's/^koriv-probe startup_ms=\([^ ]*\) rss_kb=\([^ ]*\) pss_kb=\([^ ]*\)$/\1 \2 \3/p'
}

echo "start-up: $starts runs of each, alternating, under xcb (Xvfb) and offscreen" >&2
for platform in xcb offscreen; do
    for _ in $(seq "$starts"); do
        read -r pm prss ppss < <(start_once "$platform" "$build/koriv-portal")
        read -r bm brss _ < <(start_once "$platform" "$build/bench_bare_window")
        {
            echo "startup_ms.$platform.portal $pm"
            echo "startup_ms.$platform.bare $bm"
            echo "startup_ratio.$platform $(awk -v a="$pm" -v b="$bm" 'BEGIN { print a / b }')"
            echo "home_rss_mb.$platform $(awk -v k="$prss" 'BEGIN { print k / 1024 }')"
            echo "home_pss_mb.$platform $(awk -v k="$ppss" 'BEGIN { print k / 1024 }')"
            echo "bare_rss_mb.$platform $(awk -v k="$brss" 'BEGIN { print k / 1024 }')"
        } >>"$samples"
    done
done

# From exec to the first frame on screen with the window's final pixels (for
# the portal, every logo drawn), seen through the X server; the programs take
# turns, round after round.
programs=("bare:painted:$build/bench_bare_window" "portal:logos:$build/koriv-portal")
[ -n "$baseline" ] && programs+=("baseline:logos:$baseline/koriv-portal")
echo "start-up from outside: $rounds rounds of ${programs[*]%%:*}${realtime:+, real-time}, load $(load)" >&2
QT_QPA_PLATFORM=xcb "${realtime[@]}" "$build/bench_first_pixels" --rounds "$rounds" --server-pid "$xvfb" "${programs[@]}" \
    >>"$samples" 2>"$runtime/first-pixels.log" || { cat "$runtime/first-pixels.log" >&2; exit 1; }

# The map builds measured: this one, and the baseline's when it has the benchmark.
map_builds=("after:$build")
[ -n "$baseline" ] && [ -x "$baseline/bench_maps" ] && map_builds+=("before:$baseline")

# One run of bench_maps by build $1 at size $2 with arguments $3...: its
# figures, named for the size (none at 1000x800) and the build (none for
# this one). A run that ends without its figures, a map never reaching full
# detail, counts as "never" under the name given by $3 and $4.
bench_maps() {
    local who=${1%%:*} dir=${1#*:} size=$2; shift 2
    local body=${size%@*} ratio=1 tag= prefix= out status=0 what=$1
    [[ ${2:-} =~ ^[0-9]+$ ]] && what+=".$2"
    [[ $size == *@* ]] && ratio=${size#*@}
    [ "$size" = 1000x800 ] || tag="@$size"
    [ "$who" = after ] || prefix="$who:"
    out=$(KORIV_BENCH_BODY=$body QT_SCALE_FACTOR=$ratio KORIV_BENCH_TIMEOUT_MS=$map_timeout_ms \
          QT_QPA_PLATFORM=xcb timeout 900 "$dir/bench_maps" "$@" 2>/dev/null) || status=$?
    sed -n 's/^figure \([^ ]*\) /\1 /p' <<<"$out" | awk -v t="$tag" -v p="$prefix" '{ print p $1 t, $2 }' >>"$samples"
    [ $status -eq 0 ] || echo "${prefix}never.$what$tag 1" >>"$samples"
}

for size in $sizes; do
    echo "maps at $size: $colds fresh processes per map, $sessions sessions, builds ${map_builds[*]%%:*}, load $(load)" >&2
    for _ in $(seq "$colds"); do
        for row in $(seq 0 11); do
            for b in "${map_builds[@]}"; do bench_maps "$b" "$size" cold "$row"; done
        done
        for row in 10 5; do
            for b in "${map_builds[@]}"; do bench_maps "$b" "$size" cold-hovered "$row"; done
        done
    done
    for _ in $(seq "$sessions"); do
        for b in "${map_builds[@]}"; do bench_maps "$b" "$size" session; done
    done
    if [ -f "$big_package" ]; then
        for _ in $(seq "$sessions"); do
            for b in "${map_builds[@]}"; do
                # Each build reads the package its own tiler cut, when it has
                # one: an earlier version may not read a later format.
                package=$big_package
                [ -z "${KORIV_BENCH_BIG_PACKAGE:-}" ] && [ -f "${b#*:}/koriv-bench-tiles.pak" ] \
                    && package=${b#*:}/koriv-bench-tiles.pak
                bench_maps "$b" "$size" big "$package" "$big_map"
            done
        done
    else
        echo "generated map: no tile package at $big_package, its figures are left out" >&2
    fi
done

# The place finder over every name of the twelve maps.
for _ in $(seq "$sessions"); do
    out=$(cd "$build" && QT_QPA_PLATFORM=offscreen timeout 300 ./bench_finder 2>/dev/null) \
        || echo "bench_finder failed" >&2
    sed -n 's/^figure \([^ ]*\) /\1 /p' <<<"$out" >>"$samples"
done

# name, unit, target (a bound that the median must not pass), what it is
figures='
startup_ms.xcb.portal|ms||start-up to first frame, portal (xcb)
startup_ms.xcb.bare|ms||start-up to first frame, bare window (xcb)
startup_ratio.xcb||1.15|start-up, portal / bare window (xcb)
home_rss_mb.xcb|MB|40|RSS with the home page shown (xcb)
home_pss_mb.xcb|MB||PSS with the home page shown (xcb)
bare_rss_mb.xcb|MB||RSS of the bare window (xcb)
startup_ms.offscreen.portal|ms||start-up to first frame, portal (offscreen)
startup_ms.offscreen.bare|ms||start-up to first frame, bare window (offscreen)
startup_ratio.offscreen||1.15|start-up, portal / bare window (offscreen)
home_rss_mb.offscreen|MB|40|RSS with the home page shown (offscreen)
home_pss_mb.offscreen|MB||PSS with the home page shown (offscreen)
bare_rss_mb.offscreen|MB||RSS of the bare window (offscreen)
first_pixels_ms.portal|ms||outside: exec to final frame, portal
first_pixels_ms.bare|ms||outside: exec to final frame, bare window
first_pixels_ratio.portal||1.10|outside: portal / bare window
first_pixels_pair_ratio.portal|||outside: the same, median of round ratios
first_pixels_frames.portal|||outside: portal frames read, the final included
first_pixels_cpu_ms.portal|ms||outside: portal CPU by its final frame
first_pixels_cpu_ms.bare|ms||outside: bare window CPU by its frame
first_pixels_server_cpu_ms.portal|ms||outside: X server CPU meanwhile, portal
first_pixels_server_cpu_ms.bare|ms||outside: X server CPU meanwhile, bare
first_pixels_ms.baseline|ms||outside: exec to final frame, baseline
first_pixels_ratio.baseline|||outside: baseline / bare window
first_pixels_pair_ratio.baseline|||outside: the same, median of round ratios
first_pixels_cpu_ms.baseline|ms||outside: baseline CPU by its final frame
map_cold_ms.0|ms|17|cold open, click to full detail: Orvanne
map_cold_ms.1|ms|17|cold open, click to full detail: Belcour
map_cold_ms.2|ms|17|cold open, click to full detail: Ysmer
map_cold_ms.3|ms|17|cold open, click to full detail: Ardelis
map_cold_ms.4|ms|17|cold open, click to full detail: Vaudrel
map_cold_ms.5|ms|17|cold open, click to full detail: Iskar
map_cold_ms.6|ms|17|cold open, click to full detail: Kervan
map_cold_ms.7|ms|17|cold open, click to full detail: Tamarel
map_cold_ms.8|ms|17|cold open, click to full detail: Gavrois
map_cold_ms.9|ms|17|cold open, click to full detail: Morlenc
map_cold_ms.10|ms|17|cold open, click to full detail: Carte du Valmorin
map_cold_ms.11|ms|17|cold open, click to full detail: Triangle QNS-LSV-KOLIMBA
map_cold_hovered_ms.10|ms|17|cold open after resting 150 ms on the row: Carte du Valmorin
map_cold_hovered_ms.5|ms|17|cold open after resting 150 ms on the row: Iskar
map_cold_first_ms.10|ms|17|cold open, click to first map frame: Carte du Valmorin
ui_stall_open_ms|ms|16|longest UI thread stall while opening a map cold
zoom_first_frame_ms.valmorin|ms|16|Valmorin, one Ctrl+wheel notch: first frame
zoom_full_detail_ms.valmorin|ms|100|Valmorin, one Ctrl+wheel notch: full detail
pan_frame_ms.valmorin|ms|8|Valmorin, drag at 100 %: UI thread per frame
pan_frames.valmorin|||Valmorin, frames in the pan over the whole map
pan_blank_frames.valmorin||0|Valmorin, pan frames with an area left empty
pan_peak_rss_mb.valmorin|MB|80|Valmorin, peak RSS panning the whole map at 100 %
resize_first_frame_ms.valmorin|ms||Valmorin, resize to first frame
resize_settled_ms.valmorin|ms|50|Valmorin, resize to settled frame (full detail)
ui_stall_resize_ms.valmorin|ms|16|Valmorin, longest UI thread stall while resizing
big_megapixels|MP||generated map, size
map_cold_ms.big|ms|17|generated map, open to full detail (default view)
zoom_first_frame_ms.big|ms|16|generated map, one Ctrl+wheel notch: first frame
zoom_full_detail_ms.big|ms|100|generated map, one Ctrl+wheel notch: full detail
pan_frame_ms.big|ms|8|generated map, drag at 100 %: UI thread per frame
pan_blank_frames.big||0|generated map, pan frames with an area left empty
pan_peak_rss_mb.big|MB|80|generated map, peak RSS panning the whole map at 100 %
resize_settled_ms.big|ms|50|generated map, resize to settled frame
finder_names|||place finder: names searched (places of the twelve maps and their titles)
finder_search_ms|ms|1|place finder: one keystroke, search alone
finder_search_p99_ms|ms|1|place finder: one keystroke, search alone, 99th percentile
finder_search_max_ms|ms||place finder: one keystroke, search alone, slowest
finder_keystroke_ms|ms|1|place finder: one keystroke typed in the field, results shown
finder_keystroke_p99_ms|ms||place finder: the same, 99th percentile
finder_keystrokes|||place finder: keystrokes typed per run
'

# "name runs median min max" per figure
stats=$(sort -k1,1 -k2,2g "$samples" | awk '
    function flush() {
        if (name == "") return
        median = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        printf "%s %d %.3f %.3f %.3f\n", name, n, median, v[1], v[n]
    }
    $1 != name { flush(); name = $1; n = 0 }
    { v[++n] = $2 }
    END { flush() }')

# Ratios of the medians, beside the medians of the ratios within a round.
for label in portal baseline; do
    stats+=$(awk -v l="$label" '
        $1 == "first_pixels_ms." l { n = $2; p = $3 } $1 == "first_pixels_ms.bare" { b = $3 }
        END { if (p != "" && b > 0) printf "\nfirst_pixels_ratio.%s %d %.3f %.3f %.3f", l, n, p / b, p / b, p / b }' <<<"$stats")
done

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
qt=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || echo unknown)
printf '\nKORIV benchmarks, Release build; %s cores, %s, Qt %s\n' "$(nproc)" "$cpu" "$qt"
printf 'load average before: %s, after: %s%s\n\n' "$load_before" "$(load)" \
    "${realtime:+; Xvfb and the start-ups timed from outside real-time}"
printf '%-52s %10s %10s %10s %6s %8s  %s\n' figure median min max runs target met
json_rows=()
while IFS='|' read -r name unit target label; do
    [ -n "$name" ] || continue
    row=$(awk -v n="$name" '$1 == n' <<<"$stats")
    [ -n "$row" ] || [ -n "$baseline" ] || [[ $name != *.baseline ]] || continue
    [ -n "$row" ] || row="$name 0 0 0 0"
    read -r _ runs median min max <<<"$row"
    met=
    [ -n "$target" ] && met=$(awk -v m="$median" -v t="$target" 'BEGIN { print (m <= t) ? "yes" : "NO" }')
    # Not measured in this run (the generated map's package is missing, say).
    [ "$runs" = 0 ] && met=-
    printf '%-52s %10.2f %10.2f %10.2f %6d %8s  %s\n' "$label${unit:+ ($unit)}" "$median" "$min" "$max" \
        "$runs" "${target:+<= $target}" "$met"
    json_rows+=("$(printf '    "%s": {"unit": "%s", "median": %s, "min": %s, "max": %s, "runs": %s, "target": %s, "met": %s}' \
        "$name" "$unit" "$median" "$min" "$max" "$runs" "${target:-null}" \
        "$([ -z "$target" ] || [ "$met" = - ] && echo null || { [ "$met" = yes ] && echo true || echo false; })")")
done <<<"$figures"

{
    printf '{\n  "machine": {"nproc": %s, "cpu": "%s", "qt": "%s", "load_before": "%s", "load_after": "%s", "realtime": %s},\n' \
        "$(nproc)" "$cpu" "$qt" "$load_before" "$(load)" "$([ -n "${realtime[*]}" ] && echo true || echo false)"
    printf '  "figures": {\n'
    (IFS=$'\n'; printf '%s' "${json_rows[*]}" | sed '$!s/$/,/')
    printf '\n  }\n}\n'
} >"$build/bench.json"
echo
echo "written to $build/bench.json"

# The maps at every size side by side: "before / after" medians (one figure
# when there is no baseline), "never" for runs that did not reach full detail
# (with how many), and the target for that size.
# name (a trailing * takes the largest median of its kind), unit, targets at
# 1000x800, 1920x1080 and the larger sizes, the runs that may end in "never",
# what it is
matrix='
map_cold_ms.0|ms|17 33 67|cold.0|cold open to full detail: Orvanne
map_cold_ms.1|ms|17 33 67|cold.1|cold open to full detail: Belcour
map_cold_ms.2|ms|17 33 67|cold.2|cold open to full detail: Ysmer
map_cold_ms.3|ms|17 33 67|cold.3|cold open to full detail: Ardelis
map_cold_ms.4|ms|17 33 67|cold.4|cold open to full detail: Vaudrel
map_cold_ms.5|ms|17 33 67|cold.5|cold open to full detail: Iskar
map_cold_ms.6|ms|17 33 67|cold.6|cold open to full detail: Kervan
map_cold_ms.7|ms|17 33 67|cold.7|cold open to full detail: Tamarel
map_cold_ms.8|ms|17 33 67|cold.8|cold open to full detail: Gavrois
map_cold_ms.9|ms|17 33 67|cold.9|cold open to full detail: Morlenc
map_cold_ms.10|ms|17 33 67|cold.10|cold open to full detail: Valmorin
map_cold_ms.11|ms|17 33 67|cold.11|cold open to full detail: Triangle QNS-LSV-KOLIMBA
map_cold_ms.big|ms|17 33 67|big|cold open to full detail: generated 150 MP sheet
map_cold_first_ms.*|ms|17 17 17||cold open to the first map frame, slowest map
ui_stall_open_ms|ms|16 16 16||longest UI-thread stall while opening a map cold
zoom_first_frame_ms.valmorin|ms|16 16 16|session|zoom notch, first frame: Valmorin
zoom_full_detail_ms.valmorin|ms|100 100 150|session|zoom notch, full detail: Valmorin
zoom_first_frame_ms.big|ms|16 16 16|big|zoom notch, first frame: 150 MP sheet
zoom_full_detail_ms.big|ms|100 100 150|big|zoom notch, full detail: 150 MP sheet
pan_frame_ms.valmorin|ms|8 8 8|session|pan at 100 %, UI thread per frame: Valmorin
pan_blank_frames.valmorin||0 0 0|session|pan at 100 %, frames with an empty area: Valmorin
pan_frame_ms.big|ms|8 8 8|big|pan at 100 %, UI thread per frame: 150 MP sheet
pan_blank_frames.big||0 0 0|big|pan at 100 %, frames with an empty area: 150 MP sheet
pan_peak_rss_mb.valmorin|MB|80 120 200|session|peak RSS panning the whole map at 100 %: Valmorin
pan_peak_rss_mb.big|MB|80 120 200|big|peak RSS panning the whole map at 100 %: 150 MP sheet
'

# cell NAME PREFIX TAG NEVER: the median of a figure for one build and size,
# with its "never" runs.
cell() {
    awk -v n="$1" -v p="$2" -v t="$3" -v never="${4:+${2}never.$4$3}" '
        function matches(name,   base) {
            if (substr(name, 1, length(p)) != p) return 0
            name = substr(name, length(p) + 1)
            if (t != "") { if (substr(name, length(name) - length(t) + 1) != t) return 0; name = substr(name, 1, length(name) - length(t)) }
            else if (index(name, "@")) return 0
            if (n ~ /\*$/) { base = substr(n, 1, length(n) - 1); return substr(name, 1, length(base)) == base && substr(name, length(base) + 1) ~ /^[0-9]+$/ }
            return name == n
        }
        matches($1) { v = (v == "" || $3 > v) ? $3 : v; runs += $2 }
        never != "" && $1 == never { nevers = $2 }
        END {
            if (v == "" && nevers) printf "never ×%d", nevers
            else if (v == "") printf "–"
            else printf "%.1f%s", v, nevers ? sprintf(" (never ×%d)", nevers) : ""
        }' <<<"$stats"
}

{
printf '\nMaps at every window size (medians%s; logical pixels @ device pixel ratio)\n\n' \
    "$([ ${#map_builds[@]} -gt 1 ] && echo ', before / after')"
header="| figure |"; rule="|---|"
for size in $sizes; do header+=" $size |"; rule+="---|"; done
echo "$header"; echo "$rule"
while IFS='|' read -r name unit targets never label; do
    [ -n "$name" ] || continue
    read -r t1 t2 t3 <<<"$targets"
    line="| $label${unit:+ ($unit)} |"
    for size in $sizes; do
        tag=; [ "$size" = 1000x800 ] || tag="@$size"
        case $size in 1000x800) target=$t1 ;; 1920x1080) target=$t2 ;; *) target=$t3 ;; esac
        value=$(cell "$name" "" "$tag" "$never")
        [ ${#map_builds[@]} -gt 1 ] && value="$(cell "$name" "before:" "$tag" "$never") / $value"
        line+=" $value (≤ $target) |"
    done
    echo "$line"
done <<<"$matrix"
} | tee "$build/bench-sizes.md"
