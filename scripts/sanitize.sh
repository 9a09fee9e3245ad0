#!/usr/bin/env bash
# The native tests once more under AddressSanitizer and UndefinedBehaviorSanitizer, then each
# fuzz target for a bounded time. Any crash, leak or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

CC=clang CXX=clang++ cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build build/asan -j"$(nproc)" --target core_tests tools_tests zipfile_tests
ctest --test-dir build/asan --output-on-failure -j"$(nproc)"

CC=clang CXX=clang++ cmake -S . -B build/fuzz -DSETUP_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags -fsanitize=fuzzer-no-link" >/dev/null
targets=(setupinf eula paths zip record)
cmake --build build/fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}"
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
