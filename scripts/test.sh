#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
ctest --test-dir build/native --output-on-failure -j"$(nproc)"
scripts/sanitize.sh
source scripts/winenv.sh
ctest --test-dir build/win --output-on-failure
