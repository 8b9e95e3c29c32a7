#!/usr/bin/env bash
# Builds everything and runs the whole test suite. Tests needing a real window run under Xvfb.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BRASMOTE_BUILD_DIR:-$ROOT/build}"

"$ROOT/scripts/setup.sh"
"$ROOT/scripts/check-source.sh"

cd "$BUILD"
if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure --parallel "$(nproc)" --timeout 600
else
    ctest --output-on-failure --parallel "$(nproc)" --timeout 600
fi
