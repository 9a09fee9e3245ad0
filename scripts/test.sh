#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
ctest --preset native -j"$(nproc)"
# Each test binary once more as one process, in shuffled order, three times over: no test
# may depend on what another left behind.
for t in tests/core_tests tools/tools_tests zipfile/zipfile_tests; do
  "build/native/$t" --gtest_shuffle --gtest_repeat=3
done
scripts/sanitize.sh
source scripts/winenv.sh
ctest --preset win
