#!/usr/bin/env bash
# Builds the native tree (portable core and its tests), the Windows tree (setup.exe) and the
# sample media. The trees are CMakePresets.json's native and win presets.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
# The Windows tree is what ships: optimised for size (stripped after the link).
cmake --preset win >/dev/null
cmake --build --preset win -j"$jobs"
scripts/make-media.sh
