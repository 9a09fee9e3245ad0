# Shared by the e2e runners: the Wine environment and starting the driver.
# Needs wine, DISPLAY and WINEPREFIX as scripts/winenv.sh sets them.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

require_wine_env() {
  command -v wine >/dev/null || fail "wine is not installed"
  [ -n "${DISPLAY:-}" ] || fail "DISPLAY is unset: source scripts/winenv.sh first"
  [ -n "${WINEPREFIX:-}" ] && [ -f "$WINEPREFIX/system.reg" ] ||
    fail "WINEPREFIX is unset or not a Wine prefix: source scripts/winenv.sh first"
}

# The Windows name of a Unix path, through Wine's Z: drive.
winpath() {
  local p
  p=$(realpath -m "$1")
  echo "Z:${p//\//\\}"
}

# run_driver STEPS PROGRAM CWD [driver options...]: plays STEPS against PROGRAM started in
# CWD. The driver runs in a Wine virtual desktop: without a window manager, Wine waits
# about 2 s for every top-level window it hides, which a desktop avoids. The desktop
# neither passes the exit code on nor ends before every program in it has ended (such as
# an archive the installer left running), so the driver leaves its exit code in a file
# and the desktop is waited for separately, by finish_desktop.
run_driver() {
  local steps=$1 program=$2 cwd=$3
  shift 3
  local result
  result=$(mktemp)
  rm -f "$result"
  timeout 300 wine explorer /desktop=e2e,1024x768 "$E2E_DRIVER" --result "$(winpath "$result")" \
    "$@" --launch "$(winpath "$program")" --cwd "$(winpath "$cwd")" "$(winpath "$steps")" &
  E2E_DESKTOP=$!
  while [ ! -s "$result" ] && kill -0 "$E2E_DESKTOP" 2>/dev/null; do sleep 0.1; done
  local code=1
  [ -s "$result" ] && code=$(tr -d '\r\n' <"$result")
  rm -f "$result"
  return "$code"
}

# Waits until every program of the test desktop has ended.
finish_desktop() {
  local i
  for i in $(seq 600); do
    kill -0 "$E2E_DESKTOP" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$E2E_DESKTOP" 2>/dev/null && fail "programs still running in the test desktop"
  wait "$E2E_DESKTOP" || true
}
