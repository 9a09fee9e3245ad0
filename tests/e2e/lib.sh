# Shared by the e2e runners: the walk through setup.exe's windows (scripts/lib/walk.sh) and
# what only the tests need. Checks first that wine, DISPLAY and WINEPREFIX are set up as
# scripts/winenv.sh sets them.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/walk.sh"

command -v wine >/dev/null || fail "wine is not installed"
[ -n "${DISPLAY:-}" ] || fail "DISPLAY is unset: source scripts/winenv.sh first"
[ -n "${WINEPREFIX:-}" ] && [ -f "$WINEPREFIX/system.reg" ] ||
  fail "WINEPREFIX is unset or not a Wine prefix: source scripts/winenv.sh first"

# Waits up to 10 s for a file to appear; false if it does not.
wait_for_file() {
  for _ in $(seq 100); do
    [ -f "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
