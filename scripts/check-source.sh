#!/usr/bin/env bash
# Source checks that need no build: the project's formatting and the layer order of includes.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files '*.h' '*.cpp')
clang-format --dry-run --Werror "${sources[@]}"

# Each top folder may include only its own layer and the layers below it.
declare -A allowed=(
    [io]="io"
    [engine]="engine"
    [parsing]="parsing"
    [persistence]="io engine parsing persistence"
    [update]="io parsing update"
    [processor]="io engine parsing persistence update processor"
    [ui]="io engine parsing persistence update processor ui"
    [standalone]="io engine parsing persistence update processor ui standalone"
)
status=0
for layer in "${!allowed[@]}"; do
    [ -d "$layer" ] || continue
    while IFS= read -r line; do
        file="${line%%:*}"
        target="$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")"
        if [[ " ${allowed[$layer]} " != *" $target "* ]]; then
            echo "layer violation: $line"
            status=1
        fi
    done < <(grep -rnE '#include "[^/"]+/' "$layer" || true)
done
exit $status
