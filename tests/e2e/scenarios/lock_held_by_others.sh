# The product's lock. A "Global\<key>" mutex that another program made first, as any user
# could, holds up no install. The lock file, held open by another program as another setup
# holds it, makes a silent install end at once with 1618 and change nothing.
silent_install_noting_machine
HOLDERS=()

# The lock file of the media's key: the SHA-256 of the key in Windows' case fold (here: lower
# case), in the prefix the scenario runs in.
lock_file() {
  echo "$C/ProgramData/SetupData/locks/$(printf %s "$TITLE" | tr 'A-Z' 'a-z' | sha256sum |
    cut -d' ' -f1).lock"
}

hold() { # MARKER HOLDER-ARGUMENTS...
  local marker=$1
  shift
  wine "$E2E_HOLDER" "$@" >/dev/null 2>&1 &
  HOLDERS+=($!)
  wait_for_file "$marker.held" || fail "the holder ($*) did not start"
}

release() {
  rm -f "$1.held"
  local pid
  for pid in "${HOLDERS[@]}"; do wait "$pid" || fail "a holder failed"; done
  HOLDERS=()
}

prepare() {
  real_archive
  machine_state >"$work/before.txt"
  hold "$work/mutex" mutex "$(winpath "$work/mutex")" "Global\\$TITLE"
}

check() {
  local lock
  lock=$(lock_file)
  release "$work/mutex"
  product_extracted
  [ -d "$(dirname "$lock")" ] || fail "no folder of locks at $(dirname "$lock")"
  absent "$lock"  # it goes with its holder

  : >"$lock"
  hold "$lock" lock "$(winpath "$lock")"
  rm -f "$SYS/vlm2ui.dll"
  # Through the driver, which sees the whole exit code (Unix keeps only its low byte), in a
  # desktop of its own once the first one has ended.
  finish_desktop
  silent_run_ends 1618 >"$work/held.steps"
  run_driver "$work/held.steps" "$setup_exe" "$MEDIA" --args '/VERYSILENT /LOG=C:\lock.log' ||
    fail "with the lock held the install did not end with 1618"
  release "$lock"
  logged "$C/lock.log" "Another setup of $TITLE is running."
  absent "$SYS/vlm2ui.dll"
  rm -f "$lock" "$C/lock.log"
  uninstall_restores_machine
}
