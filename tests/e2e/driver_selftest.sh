#!/usr/bin/env bash
# Checks the e2e driver against stand-in windows: a scenario that must pass, and one that
# must fail at the step that does not come true, naming it and what was seen instead.
# Usage: driver_selftest.sh DRIVER STANDIN WORKDIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
E2E_DRIVER=$1
standin=$2
work=$3
mkdir -p "$work"

run_driver "$here/selftest_pass.steps" "$standin" "$work" || fail "the passing scenario failed"
finish_desktop

out=$(
  run_driver "$here/selftest_fail.steps" "$standin" "$work" --timeout 2
  code=$?
  finish_desktop
  exit $code
)
code=$?
echo "$out"
[ "$code" = 1 ] || fail "the failing scenario ended with $code, not 1"
grep -qF 'FAILED at line 4: expect-message "Question"' <<<"$out" || fail "failed step not named"
grep -qF 'says "Line one\rLine two" with buttons Yes,No' <<<"$out" || fail "seen prompt not shown"
grep -qF 'window "Question" (#32770)' <<<"$out" || fail "no window dump"
echo "driver self-test passed"
