#!/usr/bin/env bash
# The layer check fails on a tree with one upward include, and names that include alone.
set -uo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
out="$("$HERE/../../scripts/check-source.sh" "$HERE/layer-fixture")"
status=$?
echo "$out"
[ "$status" -ne 0 ] || { echo "the check passed a tree with a layer violation"; exit 1; }
[ "$(grep -c 'layer violation' <<<"$out")" -eq 1 ] || { echo "expected exactly one violation"; exit 1; }
grep -q 'engine/model may not include engine/dsp.*engine/model/Voice.h' <<<"$out" || { echo "wrong violation"; exit 1; }
