#!/usr/bin/env bash
# Source checks that need no build: the project's formatting and the layer order of includes.
# With a folder as argument, checks that tree's layers instead (its own test uses a fixture).
set -uo pipefail
ROOT="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$ROOT"

status=0
if [ $# -eq 0 ]; then
    mapfile -t sources < <(git ls-files '*.h' '*.cpp')
    clang-format --dry-run --Werror "${sources[@]}" || status=1
fi

# Each layer may include only itself and what stands before it; a layer is a top folder or one of
# the sub-folders named here. Within ui: theme < common < panels < overlays < editor.
engine="engine/model engine/dsp engine/generators engine"
below_processor="io parsing $engine persistence update"
ui="ui/theme ui/common ui/panels ui/overlays ui/editor"
declare -A allowed=(
    [io]="io"
    [parsing]="io parsing"
    [engine/model]="engine/model"
    [engine/dsp]="engine/model engine/dsp"
    [engine/generators]="engine/model engine/dsp engine/generators"
    [engine]="$engine"
    [persistence]="io parsing $engine persistence"
    [update]="io parsing update"
    [processor]="$below_processor processor"
    [ui/theme]="$below_processor processor ui/theme"
    [ui/common]="$below_processor processor ui/theme ui/common"
    [ui/panels]="$below_processor processor ui/theme ui/common ui/panels"
    [ui/overlays]="$below_processor processor ui/theme ui/common ui/panels ui/overlays"
    [ui/editor]="$below_processor processor $ui"
    [standalone]="$below_processor processor $ui standalone"
    [formats]="$below_processor processor $ui standalone formats"
    [bench]="$below_processor processor $ui bench"
)

# The layer a path (a file or an include) belongs to: its first two folders when they are a layer
# of their own, else its top folder.
layer_of() {
    local two
    two="$(cut -d/ -f1-2 <<<"$1")"
    if [ -n "${allowed[$two]+set}" ]; then echo "$two"; else cut -d/ -f1 <<<"$1"; fi
}

while IFS= read -r line; do
    file="${line%%:*}"
    layer="$(layer_of "$file")"
    [ -n "${allowed[$layer]+set}" ] || continue
    target="$(layer_of "$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$line")")"
    if [[ " ${allowed[$layer]} " != *" $target "* ]]; then
        echo "layer violation ($layer may not include $target): $line"
        status=1
    fi
done < <(grep -rnE '#include "[^/"]+/' io parsing engine persistence update processor ui standalone formats bench 2>/dev/null || true)

# Below the processor nothing draws or reaches the processor: no JUCE GUI, graphics or device code.
for layer in io parsing engine persistence update; do
    [ -d "$layer" ] || continue
    while IFS= read -r line; do
        echo "layer violation ($layer may not use the GUI or the processor): $line"
        status=1
    done < <(grep -rnE '#include [<"](juce_gui_basics|juce_gui_extra|juce_graphics|juce_audio_utils|juce_audio_devices|juce_opengl|JuceHeader)' "$layer" || true)
done

exit $status
