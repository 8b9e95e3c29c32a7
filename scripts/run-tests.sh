#!/usr/bin/env bash
# Builds everything and runs the whole test suite: once as built, once under AddressSanitizer with
# UndefinedBehaviorSanitizer, and the threaded parts (processor, update, persistence) once under
# ThreadSanitizer. Tests needing a real window run under Xvfb. BRASMOTE_SANITIZERS=0 skips the two
# sanitizer runs.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BRASMOTE_BUILD_DIR:-$ROOT/build}"

# A warning in our own code fails every build this command makes.
BRASMOTE_CMAKE_ARGS=-DBRASMOTE_WERROR=ON "$ROOT/scripts/setup.sh"
"$ROOT/scripts/check-source.sh"

XVFB=()
if command -v xvfb-run >/dev/null 2>&1; then XVFB=(xvfb-run -a -s "-screen 0 1600x1200x24"); fi
CTEST=(ctest --output-on-failure --parallel "$(nproc)" --timeout 900)

# A sanitizer's finding stops its test; the findings inside JUCE itself are listed with their reasons
# in tests/sanitizers.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$ROOT/tests/sanitizers/ubsan.supp"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=0"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/tests/sanitizers/tsan.supp"

status=0
passed=0
failed=0
retried=()

# Prints "passed failed" from the summary line of a logged ctest run.
counts() {
    sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+)$/\1 \2/p' "$1" | tail -n 1 |
        awk '{ print $2 - $1, $1 } END { if (NR == 0) print 0, 0 }'
}

# Runs one build's tests (ctest selectors as arguments) and adds to the totals.
run_suite() {
    local dir="$1" name="$2"
    shift 2
    local log="$dir/Testing/run-tests"
    mkdir -p "$dir/Testing"
    rm -f "$log".rest "$log".window "$log".retry
    cd "$dir"

    # Everything but the real-window tests runs once: a test that fails there has failed.
    echo "== $name: tests without a window"
    "${XVFB[@]}" "${CTEST[@]}" -LE xvfb "$@" 2>&1 | tee "$log.rest" || status=1
    local p f
    read -r p f < <(counts "$log.rest")
    passed=$((passed + p))
    failed=$((failed + f))

    # The real-window tests read the X server back and depend on when it delivers focus and paint
    # events, so a failed one is run again up to twice, and named. A selection without any is not
    # run at all: ctest would report a step that ran nothing.
    # (grep -c reads the whole listing: grep -q would stop ctest with SIGPIPE under pipefail.)
    local windowTests
    windowTests="$(ctest -N -L xvfb "$@" | grep -cE '^ +Test +#' || true)"
    if [ "$windowTests" -eq 0 ]; then
        echo "== $name: no real-window tests in this selection"
        return
    fi
    echo "== $name: real-window tests"
    "${XVFB[@]}" "${CTEST[@]}" -L xvfb "$@" 2>&1 | tee "$log.window" || true
    read -r p f < <(counts "$log.window")
    passed=$((passed + p))
    if [ "$f" -gt 0 ]; then
        local names
        mapfile -t names < <(sed -E 's/^[0-9]+://' Testing/Temporary/LastTestsFailed.log)
        for n in "${names[@]}"; do
            echo "retrying real-window test ($name): $n"
            retried+=("$name: $n")
        done
        "${XVFB[@]}" "${CTEST[@]}" --rerun-failed --repeat until-pass:2 2>&1 | tee "$log.retry" || true
        read -r p f < <(counts "$log.retry")
        passed=$((passed + p))
        failed=$((failed + f))
        [ "$f" -eq 0 ] || status=1
    fi
}

run_suite "$BUILD" "plain build"

if [ "${BRASMOTE_SANITIZERS:-1}" != 0 ]; then
    # Configures and builds the tree of one sanitizer (build targets as further arguments).
    sanitizer_build() {
        local dir="$BUILD-$1" sanitizer="$2"
        shift 2
        cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRASMOTE_SANITIZER="$sanitizer" \
            -DBRASMOTE_BUILD_BENCH=OFF -DBRASMOTE_WERROR=ON
        cmake --build "$dir" --parallel "$(nproc)" "$@"
    }

    sanitizer_build asan address
    run_suite "$BUILD-asan" "address sanitizer"

    # The tests of the parts that own threads, by their suites' names.
    suites="$(grep -rhoE '^TEST(_F|_P)? \([A-Za-z0-9_]+' "$ROOT/tests/processor" "$ROOT/tests/update" \
        "$ROOT/tests/persistence" | sed -E 's/.*\(//' | sort -u | paste -sd '|')"
    sanitizer_build tsan thread --target brasmote_tests
    run_suite "$BUILD-tsan" "thread sanitizer" -R "^([A-Za-z0-9_]+/)?($suites)\\."
fi

# A bounded run of every fuzz target, from a clang build of its own, with its own sanitizer settings.
env -u ASAN_OPTIONS -u UBSAN_OPTIONS -u TSAN_OPTIONS "$ROOT/scripts/fuzz.sh" || { echo "a fuzz target failed"; status=1; }

echo "retried: ${#retried[@]} real-window test(s)"
for r in "${retried[@]}"; do echo "  $r"; done
if [ "${#retried[@]}" -gt 1 ]; then
    echo "more than one real-window test needed a retry: that is no longer the X server's timing"
    status=1
fi
echo "tests: $passed passed, $failed failed"
exit $status
