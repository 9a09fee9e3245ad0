#!/usr/bin/env bash
# Builds the native tree (portable core and its tests) and the Windows tree (setup.exe).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/native -j"$jobs"
# The Windows tree is what ships: optimised for size (stripped after the link).
cmake -S . -B build/win -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" >/dev/null
cmake --build build/win -j"$jobs"
if [ -x scripts/make-media.sh ]; then scripts/make-media.sh; fi
