#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) with clang into <build>/fuzz and runs each one over
# its seed corpus for a bounded number of executions. Findings fail the run; a crashing input is
# left in <build>/fuzz/findings. Longer runs: see the README ("Fuzzing").
#   BRASMOTE_FUZZ_RUNS   executions per target (default: each target's own count below, chosen
#                        so that the six together take about a minute)
#   BRASMOTE_FUZZ_ONLY   one target's name (state_blob, preset_file, update_state, manifest,
#                        favourites, settings_check) to run only that one
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BRASMOTE_BUILD_DIR:-$ROOT/build}/fuzz"
FUZZ="$ROOT/tests/fuzz"

cmake -S "$FUZZ" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$BUILD" --parallel "$(nproc)"

declare -A runs=(
    [state_blob]=4000 [preset_file]=2000 [update_state]=3000
    [manifest]=20000 [favourites]=1500 [settings_check]=3000
)
declare -A dictionary=(
    [state_blob]=xml [preset_file]=xml [settings_check]=xml
    [update_state]=json [manifest]=json [favourites]=""
)

# Undefined behaviour stops a run like a crash, except the findings inside JUCE that the
# suppression file lists; a replayed finding needs the same settings.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$ROOT/tests/sanitizers/ubsan.supp}"

status=0
for target in state_blob preset_file update_state manifest favourites settings_check; do
    if [ -n "${BRASMOTE_FUZZ_ONLY:-}" ] && [ "$BRASMOTE_FUZZ_ONLY" != "$target" ]; then continue; fi
    # New inputs go to a scratch corpus; the seeds in the tree are only read.
    work="$BUILD/corpus/$target"
    findings="$BUILD/findings/$target"
    mkdir -p "$work" "$findings"
    count="${BRASMOTE_FUZZ_RUNS:-${runs[$target]}}"
    options=(-runs="$count" -max_len=65536 -timeout=60 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$findings/")
    if [ -n "${dictionary[$target]}" ]; then options+=(-dict="$FUZZ/dictionaries/${dictionary[$target]}.dict"); fi
    echo "== fuzz_$target: $count executions"
    if ! "$BUILD/fuzz_$target" "${options[@]}" "$work" "$FUZZ/corpus/$target" >"$BUILD/$target.log" 2>&1; then
        tail -n 60 "$BUILD/$target.log"
        echo "fuzz_$target found a fault; the input is in $findings"
        status=1
    else
        grep -E "stat::number_of_executed_units|Done" "$BUILD/$target.log" | tail -n 2
    fi
done
exit $status
