# A system file that was there before, held by a program that shares it with nobody, so setup
# cannot even read it: it is present all the same. Setup copies over it as over any file it
# cannot read (the new copy waits for the restart), the record says it was there before, and
# the uninstaller leaves it.
FRESH_PREFIX=1
ARGS=/VERYSILENT
HOLDER=

prepare() {
  real_archive
  old_bytes vlm2ui.dll >"$SYS/vlm2ui.dll"
  wine "$E2E_HOLDER" lock 'C:\windows\system\vlm2ui.dll' >/dev/null 2>&1 &
  HOLDER=$!
  wait_for_file "$SYS/vlm2ui.dll.held" || fail "the holder did not start"
}

steps() { silent_run_ends 3010; }

check() {
  tr -d '\r' <"$C/Vellmar2/install-record.txt" | grep -i 'vlm2ui\.dll' | grep -qw existed ||
    fail "vlm2ui.dll is not recorded as there before: $(cat "$C/Vellmar2/install-record.txt")"
  rm -f "$SYS"/*.held
  wait "$HOLDER" || fail "the holder failed"
  local code
  code=$(run_uninstaller /UNINSTALL /VERYSILENT)
  [ "$code" = 0 ] || fail "the uninstaller ended with $code"
  [ -f "$SYS/vlm2ui.dll" ] || fail "the uninstaller removed vlm2ui.dll, which was there before"
  absent "$SYS/vlm2core.dll"
}
