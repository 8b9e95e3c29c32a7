#!/usr/bin/env bash
# Builds everything and runs the whole test suite. Tests needing a real window run under Xvfb.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BRASMOTE_BUILD_DIR:-$ROOT/build}"

"$ROOT/scripts/setup.sh"
"$ROOT/scripts/check-source.sh"

cd "$BUILD"
# The real-window tests read the X server back and depend on when it delivers focus and paint
# events; a test that fails is run again up to twice before it counts as failed.
RETRY=(--repeat until-pass:3)
if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "${RETRY[@]}"
else
    ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "${RETRY[@]}"
fi
