#!/usr/bin/env bash
# Builds the fuzzers of the map package's readers (tests/fuzz) with clang into
# build-fuzz/, then runs them all at once, each for FUZZ_SECONDS (30 unless
# told) from its seed corpus in tests/fuzz/corpus and what earlier runs added
# in build-fuzz/corpus. A crash, a sanitizer report, a leak, a hang or a
# broken promise fails the run; the input that did it is left in
# build-fuzz/findings/<target>/, to be replayed with `build-fuzz/fuzz_<target>
# <file>`. FUZZ_CORES="13 14 15" pins each target to a core of its own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-30}"
read -r -a cores <<<"${FUZZ_CORES:-}"
targets=(tileindex tiledecode tilepackage)

cmake -S "$root/tests/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
    -DKORIV_WERROR="${KORIV_WERROR:-ON}" >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1}"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
pids=()
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    mkdir -p "$build/corpus/$t" "$build/findings/$t"
    pin=()
    [ -n "${cores[$i]:-}" ] && pin=(taskset -c "${cores[$i]}")
    # New inputs go to the first folder only: the seeds in the tree stay as they are.
    "${pin[@]}" "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$t/" \
        "$build/corpus/$t" "$root/tests/fuzz/corpus/$t" >"$build/fuzz_$t.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    log="$build/fuzz_$t.log"
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz_$t: $runs runs in $seconds s, no crash; $(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | sed 's/.*DONE *//')"
    else
        failed=1
        echo "fuzz_$t FAILED (log: $log; inputs: $build/findings/$t/):" >&2
        grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)|^[[:space:]]+NEW_FUNC' "$log" | tail -n 40 >&2
    fi
done
exit "$failed"
