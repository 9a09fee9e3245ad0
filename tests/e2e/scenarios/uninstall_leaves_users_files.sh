# What the user added or changed, and a system file that was there before the install, stay;
# the uninstaller's log names them, and its exit code says something was left.
FRESH_PREFIX=1
ARGS='/VERYSILENT /OVERWRITE'
prepare() {
  real_archive
  old_bytes vlm2ui.dll >"$SYS/vlm2ui.dll"
}
steps() { silent_run_ends 0; }

check() {
  printf 'mine\r\n' >"$C/Vellmar2/notes.txt"
  printf 'edited\r\n' >>"$C/Vellmar2/doc/readme.txt"
  local code
  code=$(run_uninstaller /UNINSTALL /SILENT '/LOG=C:\uninstall.log')
  [ "$code" = 4 ] || fail "the uninstaller ended with $code"
  [ -f "$C/Vellmar2/notes.txt" ] || fail "the user's file was removed"
  grep -q edited "$C/Vellmar2/doc/readme.txt" || fail "the changed product file was removed"
  [ -f "$SYS/vlm2ui.dll" ] || fail "the system file that was there before was removed"
  absent "$SYS/vlm2core.dll"
  absent "$C/Vellmar2/bin"
  absent "$C/Vellmar2/uninstall.exe"
  no_shortcuts
  logged "$C/uninstall.log" 'left C:\Vellmar2\notes.txt (not placed by setup)' \
    'left C:\Vellmar2\doc\readme.txt (changed since the install)' \
    'left C:\Windows\System\vlm2ui.dll (it was there before the install)' 'exit code 4'
  wine wineboot --restart >/dev/null 2>&1
}
