#!/usr/bin/env bash
# Runs one end-to-end scenario of setup.exe under Wine: builds fresh installation media,
# clears what the installer writes in the Wine prefix, plays the scenario's steps with the
# driver, then checks the files left behind and the archive's recorded command line.
# Usage: run_scenario.sh SCENARIO.sh SETUP_EXE DRIVER_EXE ZIP_EXE WORKDIR
#
# A scenario file may set EXTRA_DIRS (more folders under C:\ to clear), ARGS (setup's
# switches), START_IN (the folder setup is started in; the media by default), LAUNCH (the
# setup.exe to start; the one in the media by default) and FRESH_PREFIX=1 (run in a copy of the prefix made for it
# alone), and defines steps (prints the driver steps), and optionally prepare (runs before
# setup starts) and check (runs after the driver passed).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
scenario=$1
built_setup=$2
setup_exe=$5/media/setup.exe
E2E_DRIVER=$3
zip_exe=$4
work=$5
[ -f "$built_setup" ] || fail "no setup.exe at $built_setup: build the Windows tree first"

C="$WINEPREFIX/drive_c"
SYS="$C/windows/system"
DESK="$C/windows/desktop"
PUBDESK="$C/users/Public/Desktop"
MEDIA="$work/media"
# The names setup.inf lists; rare enough not to meet anything of Wine's own.
FILES=(vlm2core.dll vlm2ui.dll vlm2help.dat)
EXTRA_DIRS=()
ARGS=""
FRESH_PREFIX=0
TITLE="Vellmar Development System 2.0 (test media)"
EULA_LINES=("VELLMAR DEVELOPMENT SYSTEM 2.0 - TEST AGREEMENT"
  "You may install this test media on any machine."
  "Lines of this file end with CR LF.")

# Contents: binary tails show that copies are byte for byte.
new_bytes() { printf 'new %s\r\n\000\377\177' "$1"; }
old_bytes() { printf 'old %s\n' "$1"; }
lnk_bytes() { printf 'L\000\000\000shortcut %s\000\376' "$1"; }

make_media() {
  rm -rf "$work"
  mkdir -p "$MEDIA"
  write_setup_inf "$MEDIA/setup.inf" "$TITLE" 'C:\Vellmar2\' "${FILES[@]}" ||
    fail "mkmedia could not write setup.inf: build the native tree first"
  local line name
  for line in "${EULA_LINES[@]}"; do printf '%s\r\n' "$line" >>"$MEDIA/eula.txt"; done
  for name in "${FILES[@]}"; do new_bytes "$name" >"$MEDIA/$name"; done
  lnk_bytes 1 >"$MEDIA/vellma~1.lnk"
  lnk_bytes 2 >"$MEDIA/vellma~2.lnk"
  cp "$zip_exe" "$MEDIA/zip.exe"
  cp "$built_setup" "$MEDIA/setup.exe"  # setup finds its media beside itself, as shipped
}

# Removes what an installation leaves in the prefix (names match as Windows would, in any case).
reset_prefix() {
  mkdir -p "$SYS" "$DESK"
  local name
  for name in Vellmar2 "${EXTRA_DIRS[@]}"; do
    find "$C" -maxdepth 1 -iname "$name" -exec rm -rf {} +
  done
  for name in "${FILES[@]}"; do find "$SYS" -maxdepth 1 -iname "$name" -delete; done
  find "$SYS" -maxdepth 1 \( -iname '~cp*.tmp' -o -iname '~old*.tmp' -o -iname '*.held' \) -delete
  find "$DESK" "$PUBDESK" -maxdepth 1 -iname '*.lnk' -delete 2>/dev/null || true
  wine reg delete "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$TITLE" /f \
    >/dev/null 2>&1 || true
  # The counts of shared system files: nothing else in a test prefix keeps any.
  wine reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs' /f \
    >/dev/null 2>&1 || true
}

# Install! on the form with its default directories, and the confirmation answered Yes.
install_defaults() {
  echo 'click "Browse" "Install!"'
  confirm 'C:\Windows\System\\' 'C:\Vellmar2\\'
}

# Install! with the default directories, through to completion without prompts.
install_defaults_and_finish() {
  install_defaults
  archive_notice
  setup_complete
}

# The form still showing its default directories.
form_shows_defaults() {
  cat <<'STEPS'
expect-text "Browse" edit#1 "C:\Windows\System\\"
expect-text "Browse" edit#2 "C:\Vellmar2\\"
STEPS
}

# Cancel on the directories form, and this answer to its question.
cancel_on_form() {
  echo 'click "Browse" "Cancel"'
  echo 'expect-message "Cancel" "Installation is not complete! Are you sure you want to cancel?" "Yes,No"'
  echo "answer $1"
}

# The end of an unattended run: no window of setup at any moment, then this exit code.
silent_run_ends() {
  printf 'no-windows-until-exit\nexpect-exit-code %s\n' "$1"
}

# The end of a /VERYSILENT run: no new window of any program, the archive's boxes included.
nothing_shown_until_exit() {
  printf 'no-windows-until-exit any\nexpect-exit-code %s\n' "$1"
}

# The log holds each of these texts.
logged() {
  local file=$1 text
  shift
  [ -f "$file" ] || fail "no log at $file"
  for text in "$@"; do
    grep -qF -- "$text" "$file" || fail "the log lacks [$text]: $(cat "$file")"
  done
}

# The media's archive as a real ZIP self-extractor carrying a small product (bin\, doc\ and
# an empty folder), so that setup can list it and the uninstaller remove it.
real_archive() {
  local product=$work/product
  rm -rf "$product" "$work/product.zip"
  mkdir -p "$product/bin" "$product/doc" "$product/samples/empty"
  printf 'program\r\n' >"$product/bin/vellmar.txt"
  printf 'readme\r\n' >"$product/doc/readme.txt"
  (cd "$product" && zip -q -r -9 -X "$work/product.zip" .)
  cat "$E2E_ZIPSTUB" "$work/product.zip" >"$MEDIA/zip.exe"
  zip -q -A "$MEDIA/zip.exe"
}

# The real archive's product, extracted into this folder (C:\Vellmar2 by default).
product_extracted() {
  local dir=${1:-$C/Vellmar2}
  same_bytes <(printf 'program\r\n') "$dir/bin/vellmar.txt"
  same_bytes <(printf 'readme\r\n') "$dir/doc/readme.txt"
  [ -d "$dir/samples/empty" ] || fail "the product's empty folder is missing in $dir"
}

# No temporary file of the archive's anywhere below this folder.
no_temporary_files() {
  local left
  left=$(find "$1" -iname 'vz*.tmp' -o -iname '*.vzip-*')
  [ -z "$left" ] || fail "temporary files left: $left"
}

# The release ZIP of the sample media unpacked into a fresh folder, as winget and Chocolatey
# unpack it; its setup.exe is then started by full path from C:\, a third folder.
from_release_zip() {
  [ -f "$E2E_RELEASE_ZIP" ] || fail "no release ZIP at $E2E_RELEASE_ZIP: run scripts/make-media.sh"
  rm -rf "$work/unpacked"
  unzip -q "$E2E_RELEASE_ZIP" -d "$work/unpacked"
  LAUNCH=$work/unpacked/setup.exe
  START_IN=$C
}

# The sample product in this folder, with its record, and the sample's system files.
sample_installed() {
  local name
  for name in velrt20.dll velgfx20.dll velio20.dll; do
    same_bytes "$work/unpacked/$name" "$SYS/$name"
  done
  [ -f "$1/bin/vellmar.exe" ] || fail "the sample product was not extracted into $1"
  [ -f "$1/install-record.txt" ] || fail "no install record in $1"
}

# Runs the installed uninstaller with these switches; its exit code.
run_uninstaller() {
  local code=0
  wine "$C/Vellmar2/uninstall.exe" "$@" >/dev/null 2>&1 || code=$?
  echo "$code"
}

# Every file and folder under drive C:, but the temporary ones and setup's own folder under
# %ProgramData% (its locks and what waits for a restart, which every product's setup shares),
# and the programs registered for removal: what an install may change.
machine_state() {
  (cd "$C" && find . -path ./windows/temp -prune -o -path './users/*/AppData/Local/Temp' -prune \
    -o -path ./ProgramData/SetupData -prune -o -print | sort)
  { wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' 2>/dev/null ||
    true; } | tr -d '\r' | { grep -i 'Uninstall\\' || true; } | sort
}

# A scenario that installs a real product silently, in a prefix of its own, having noted
# the machine as it was before for uninstall_restores_machine.
silent_install_noting_machine() {
  FRESH_PREFIX=1
  ARGS=/VERYSILENT
  prepare() {
    real_archive
    machine_state >"$work/before.txt"
  }
  steps() { silent_run_ends 0; }
}

# The uninstaller, run silently, removes everything: after a restart the machine is as
# silent_install_noting_machine found it.
uninstall_restores_machine() {
  local code
  code=$(run_uninstaller /UNINSTALL /VERYSILENT)
  [ "$code" = 0 ] || fail "the uninstaller ended with $code"
  wine wineboot --restart >/dev/null 2>&1
  machine_state >"$work/after.txt"
  diff "$work/before.txt" "$work/after.txt" >&2 || fail "the machine differs after uninstalling"
}

# Checks for the scenarios.
same_bytes() {
  [ -f "$2" ] || fail "missing $2"
  cmp -s "$1" "$2" || fail "$2 differs from $1: $(od -c "$2" | head -2)"
}
kept_old() { same_bytes <(old_bytes "$(basename "$1")") "$1"; }
absent() { [ ! -e "$1" ] || fail "$1 should not exist"; }
installed() { # the listed files copied from the media
  local name
  for name in "$@"; do same_bytes "$MEDIA/$name" "$SYS/$name"; done
}
not_installed() {
  local name
  for name in "${FILES[@]}"; do absent "$SYS/$name"; done
}
shortcuts_placed() {
  same_bytes "$MEDIA/vellma~1.lnk" "$DESK/Vellmar2.lnk"
  same_bytes "$MEDIA/vellma~2.lnk" "$DESK/Dorvel2.lnk"
}
no_shortcuts() {
  local left
  left=$(find "$DESK" -maxdepth 1 -iname '*.lnk')
  [ -z "$left" ] || fail "shortcuts placed: $left"
}
# The archive runs on its own after setup quits; its record may come a little later.
archive_started_with() {
  wait_for_file "$MEDIA/zip.args" || fail "the archive was not started"
  local got
  got=$(cat "$MEDIA/zip.args")
  [ "$got" = "$1" ] || fail "archive command line: [$got], expected [$1]"
}
archive_not_started() { absent "$MEDIA/zip.args"; }
# Nothing of an installation happened.
nothing_installed() {
  not_installed
  absent "$C/Vellmar2"
  no_shortcuts
  archive_not_started
}
# With zip.hold on the media the archive keeps running until released.
hold_archive() { echo hold >"$MEDIA/zip.hold"; }
release_archive() {
  absent "$MEDIA/zip.done"
  rm "$MEDIA/zip.hold"
  wait_for_file "$MEDIA/zip.done" || fail "the archive did not finish once released"
}

prepare() { :; }
check() { :; }
source "$scenario"

if [ "$FRESH_PREFIX" = 1 ]; then
  # A prefix of its own, as a new machine: a copy of the shared one, gone afterwards.
  rm -rf "$work.prefix"
  mkdir -p "$(dirname "$work")" # the first scenario of a fresh tree may be this one
  cp -a "$WINEPREFIX" "$work.prefix"
  export WINEPREFIX=$work.prefix
  C="$WINEPREFIX/drive_c" SYS="$C/windows/system" DESK="$C/windows/desktop"
  PUBDESK="$C/users/Public/Desktop"
fi

make_media
trap 'rm -f "$MEDIA/zip.hold" "$SYS"/*.held' EXIT # never leave an archive or a holder waiting
reset_prefix
prepare
steps >"$work/scenario.steps"
run_driver "$work/scenario.steps" "${LAUNCH:-$setup_exe}" "${START_IN:-$MEDIA}" ${ARGS:+--args "$ARGS"} ||
  fail "the driver's scenario failed"
check
finish_desktop
reset_prefix
if [ "$FRESH_PREFIX" = 1 ]; then
  wineserver -k 2>/dev/null || true
  rm -rf "$work.prefix"
fi
echo "scenario $(basename "$scenario" .sh) passed"
