# Sourced: walking setup.exe through its windows with the e2e driver, for the demo, the
# screenshots and the e2e tests. Needs Wine set up (scripts/lib/wine.sh, sourced here for its
# winpath) and E2E_DRIVER, the driver's .exe. The step writers print driver steps; windows are found by caption and
# buttons by text.

WALK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$WALK_ROOT/scripts/lib/wine.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A Unix path as the driver reads it in a quoted step argument (backslashes doubled).
drv_path() {
  local p
  p=$(winpath "$1")
  printf '%s' "${p//\\/\\\\}"
}

# The native tree's media builder: setup.inf is read and written only through it.
MKMEDIA=$WALK_ROOT/build/native/tools/mkmedia

# One field of a media's setup.inf (title, install-dir, system-files), read by mkmedia as
# setup.exe reads it.
setup_inf() {
  "$MKMEDIA" --print-inf "$1" "$2"
}

# Writes the setup.inf $1 of the title $2, the directory $3 and the system files' names after
# them, as mkmedia writes it.
write_setup_inf() {
  local out=$1 title=$2 dir=$3 name args=()
  shift 3
  for name in "$@"; do args+=(--system-file "$name"); done
  "$MKMEDIA" --write-inf "$out" --title "$title" --install-dir "$dir" "${args[@]}"
}

# Removes what an install from the media folder $1 left in the Wine prefix: the installation
# folder, the system files its setup.inf lists and the two desktop shortcuts.
clear_install() {
  local c=$WINEPREFIX/drive_c dir name
  dir=$(setup_inf install-dir "$1/setup.inf") || return 1
  dir=${dir%\\}
  dir=${dir#[Cc]:\\}
  if [ -n "$dir" ]; then rm -rf "${c:?}/$dir"; fi
  while IFS= read -r name; do
    if [ -n "$name" ]; then rm -f "$c/windows/system/$name"; fi
  done < <(setup_inf system-files "$1/setup.inf")
  rm -f "$c/windows/desktop/Vellmar2.lnk" "$c/windows/desktop/Dorvel2.lnk"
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
  for _ in $(seq 600); do
    kill -0 "$E2E_DESKTOP" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$E2E_DESKTOP" 2>/dev/null && fail "programs still running in the test desktop"
  wait "$E2E_DESKTOP" || true
}

# ---- the steps ----
# With WALK_SHOTS set to a folder, each stage's window is saved there as a BMP, named by
# walk_shot_name NUMBER STAGE (a script may define its own; an empty name takes no picture).
# The stages: setup, agreement, directories, confirmation, file-exists, archive-notice,
# setup-complete.
WALK_SHOT_COUNT=0
walk_shot_name() { printf '%02d-%s' "$1" "$2"; }
walk_shot() {
  [ -n "${WALK_SHOTS:-}" ] || return 0
  local name
  name=$(walk_shot_name $((WALK_SHOT_COUNT + 1)) "$1")
  [ -n "$name" ] || return 0
  WALK_SHOT_COUNT=$((WALK_SHOT_COUNT + 1))
  printf 'screenshot "%s"\n' "$(drv_path "$WALK_SHOTS/$name.bmp")"
}

# From the backdrop to the directories form.
to_form() {
  echo 'wait-window "Vellmar Development System, 2.0 Setup"'
  walk_shot setup
  echo 'click "Vellmar Development System, 2.0 Setup" "Setup"'
  echo 'wait-window "Software Agreement"'
  walk_shot agreement
  echo 'click "Software Agreement" "I Agree"'
  echo 'wait-window "Browse"'
  walk_shot directories
}

# The confirmation of these two directories (driver-escaped), answered Yes; without them,
# whatever it says.
confirm() {
  local text='*'
  [ $# = 0 ] ||
    text=$(printf 'Is This Information Correct?\\rWindows System Directory: %s\\rInstallation Directory: %s' "$1" "$2")
  printf 'expect-message "Confirmation" "%s" "Yes,No"\n' "$text"
  walk_shot confirmation
  echo 'answer Yes'
}

# The file-exists prompt, answered with this button.
file_exists() {
  echo 'wait-window "File Exists"'
  walk_shot file-exists
  printf 'click "File Exists" "%s"\n' "$1"
}

# The archive notice, answered OK.
archive_notice() {
  echo 'expect-message "setup" "Setup will now run the self extracting archive...\rDo not close it'"'"'s window until it is finished!" "OK"'
  walk_shot archive-notice
  echo 'answer OK'
}

# Completion, answered OK, and setup's end.
setup_complete() {
  echo 'expect-message "setup" "Setup Complete!!!" "OK"'
  walk_shot setup-complete
  echo 'answer OK'
  echo 'expect-exit'
}

# From the confirmation to the end of a run that installs without prompts: Yes, the archive
# notice, completion. The two directories as the confirmation shows them, driver-escaped.
confirm_and_finish() {
  confirm "$1" "$2"
  archive_notice
  setup_complete
}

# A whole run with the default answers: Setup, I Agree, Install!, Yes, then each answer
# given here to a file-exists prompt in turn, OK to the archive notice and to completion.
walk_defaults() {
  to_form
  echo 'click "Browse" "Install!"'
  confirm
  local answer
  for answer in "$@"; do
    file_exists "$answer"
    echo 'wait-gone "File Exists"'
  done
  archive_notice
  setup_complete
}
