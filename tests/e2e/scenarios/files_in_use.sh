# System files held by running programs. vlm2core.dll is a DLL loaded by one: Windows lets it
# be renamed, so it is replaced at once and the old copy is deleted at the next restart.
# vlm2ui.dll is held open without delete sharing: the new copy waits beside it and takes its
# place at the next restart, which the final report says. Neither is ever half-written.
HOLDERS=()

hold() { # MODE NAME
  wine "$E2E_HOLDER" "$1" "C:\\windows\\system\\$2" >/dev/null 2>&1 &
  HOLDERS+=($!)
  wait_for_file "$SYS/$2.held" || fail "the holder of $2 did not start"
}

release() {
  rm -f "$SYS"/*.held
  local pid
  for pid in "${HOLDERS[@]}"; do wait "$pid" || fail "a holder failed"; done
  HOLDERS=()
}

pending() {
  wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
    /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' || true
}

prepare() {
  wine reg delete 'HKLM\System\CurrentControlSet\Control\Session Manager' \
    /v PendingFileRenameOperations /f >/dev/null 2>&1 || true
  cp "$E2E_DLL" "$SYS/vlm2core.dll"
  old_bytes vlm2ui.dll >"$SYS/vlm2ui.dll"
  hold load vlm2core.dll
  hold open vlm2ui.dll
}

steps() {
  to_form
  install_defaults
  file_exists 'Yes to All'
  archive_notice
  cat <<'STEPS'
expect-message "setup" "Setup Complete!!!\rC:\Windows\System\vlm2ui.dll will be replaced when Windows restarts." "OK"
answer OK
expect-exit
STEPS
}

check() {
  installed vlm2core.dll vlm2help.dat
  kept_old "$SYS/vlm2ui.dll"
  local aside waiting
  aside=$(find "$SYS" -maxdepth 1 -iname '~old*.tmp')
  waiting=$(find "$SYS" -maxdepth 1 -iname '~cp*.tmp')
  [ -n "$aside" ] && cmp -s "$E2E_DLL" "$aside" || fail "the loaded DLL was not moved aside whole"
  [ -n "$waiting" ] && cmp -s "$MEDIA/vlm2ui.dll" "$waiting" || fail "no whole new copy waits"
  local queued
  queued=$(pending)
  case $queued in
    *"$(basename "$aside")"*"$(basename "$waiting")"* | *"$(basename "$waiting")"*"$(basename "$aside")"*) ;;
    *) fail "restart renames not scheduled: $queued" ;;
  esac
  release

  # Wine carries out pending renames whenever wineboot runs; --restart is its reboot.
  wine wineboot --restart >/dev/null 2>&1
  installed "${FILES[@]}"
  [ -z "$(find "$SYS" -maxdepth 1 -iname '~*.tmp')" ] || fail "temporary files left after restart"
  [ -z "$(pending | grep -i PendingFileRenameOperations)" ] || fail "renames still pending"
}
