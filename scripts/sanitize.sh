#!/usr/bin/env bash
# The native tests once more under AddressSanitizer and UndefinedBehaviorSanitizer, then each
# fuzz target for a bounded time. Any crash, leak or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
jobs=$(nproc)

# The asan and fuzz presets of CMakePresets.json: clang with the sanitizers' flags.
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
targets=(setupinf eula paths zip record version)  # what the fuzz preset builds
export TMPDIR="$PWD/build/fuzz/tmp"
for t in "${targets[@]}"; do
  rm -rf "$TMPDIR" && mkdir -p "$TMPDIR" "build/fuzz/corpus/$t"
  echo "fuzzing $t for ${seconds}s"
  log="build/fuzz/$t.log"
  if ! build/fuzz/fuzz/fuzz_"$t" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
    -artifact_prefix="$PWD/build/fuzz/crash-$t-" \
    "$PWD/build/fuzz/corpus/$t" "$PWD/fuzz/corpus/$t" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $t failed"
    exit 1
  fi
  grep -E '^Done' "$log"
done
