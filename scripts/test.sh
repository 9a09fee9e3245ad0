#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Each stage has a limit:
# every ctest has its own TIMEOUT, and what runs outside ctest is bounded by `timeout`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
timeout --kill-after=30 20m ctest --preset native -j"$(nproc)"
# Each test binary once more as one process, in shuffled order, three times over: no test
# may depend on what another left behind.
for t in tests/core_tests tools/tools_tests zipfile/zipfile_tests mediaformat/mediaformat_tests; do
  timeout --kill-after=30 10m "build/native/$t" --gtest_shuffle --gtest_repeat=3
done
timeout --kill-after=30 30m scripts/sanitize.sh
source scripts/winenv.sh
timeout --kill-after=30 30m ctest --preset win
