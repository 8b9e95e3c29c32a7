#!/usr/bin/env bash
# Builds everything and runs the whole test suite. Tests needing a real window run under Xvfb.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BRASMOTE_BUILD_DIR:-$ROOT/build}"

"$ROOT/scripts/setup.sh"
"$ROOT/scripts/check-source.sh"

# In a sanitizer build (BRASMOTE_SANITIZER) a test stops at its first finding, past the findings
# inside JUCE that tests/sanitizers lists with their reasons; other builds ignore it.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$ROOT/tests/sanitizers/ubsan.supp}"

cd "$BUILD"
XVFB=()
if command -v xvfb-run >/dev/null 2>&1; then XVFB=(xvfb-run -a -s "-screen 0 1600x1200x24"); fi
CTEST=(ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
LOG="$BUILD/Testing/run-tests.log"
mkdir -p "$BUILD/Testing"
: >"$LOG"
rm -f "$LOG".rest "$LOG".window "$LOG".retry

# Prints "passed failed" from the summary line of the ctest run just logged.
counts() {
    sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+)$/\1 \2/p' "$1" | tail -n 1 |
        awk '{ print $2 - $1, $1 } END { if (NR == 0) print 0, 0 }'
}

# Everything but the real-window tests runs once: a test that fails there has failed.
status=0
"${XVFB[@]}" "${CTEST[@]}" -LE xvfb 2>&1 | tee "$LOG.rest" || status=1
read -r restPassed restFailed < <(counts "$LOG.rest")

# The real-window tests read the X server back and depend on when it delivers focus and paint
# events, so a failed one is run again up to twice. Every retry is reported, and more than one
# retried test fails the run: that is no longer the X server's timing.
"${XVFB[@]}" "${CTEST[@]}" -L xvfb 2>&1 | tee "$LOG.window" || true
read -r windowPassed windowFailed < <(counts "$LOG.window")
retried=()
if [ "$windowFailed" -gt 0 ]; then
    mapfile -t retried < <(sed -E 's/^[0-9]+://' Testing/Temporary/LastTestsFailed.log)
    for name in "${retried[@]}"; do echo "retrying real-window test: $name"; done
    "${XVFB[@]}" "${CTEST[@]}" --rerun-failed --repeat until-pass:2 2>&1 | tee "$LOG.retry" || true
    read -r retryPassed retryFailed < <(counts "$LOG.retry")
    windowPassed=$((windowPassed + retryPassed))
    windowFailed=$retryFailed
    [ "$retryFailed" -eq 0 ] || status=1
    if [ "${#retried[@]}" -gt 1 ]; then
        echo "${#retried[@]} real-window tests needed a retry; at most one may"
        status=1
    fi
fi

cat "$LOG".rest "$LOG".window "$LOG".retry >"$LOG" 2>/dev/null || true
echo "retried: ${#retried[@]} real-window test(s)${retried[*]:+ (${retried[*]})}"
echo "tests: $((restPassed + windowPassed)) passed, $((restFailed + windowFailed)) failed"

# A bounded run of every fuzz target, from a clang build of its own (scripts/fuzz.sh).
"$ROOT/scripts/fuzz.sh" || status=1
exit $status
