# A second install of the same product into another folder is refused with exit code 3
# before anything changes, and the first install's entry still removes it.
FRESH_PREFIX=1
ARGS=/VERYSILENT
EXTRA_DIRS=(Elsewhere)
prepare() { real_archive; }
steps() { silent_run_ends 0; }

check() {
  rm -f "$SYS/vlm2ui.dll"
  local code=0
  (cd "$MEDIA" && wine "$setup_exe" /VERYSILENT '/DIR=C:\Elsewhere' '/LOG=C:\second.log' \
    >/dev/null 2>&1) || code=$?
  [ "$code" = 3 ] || fail "the second install ended with $code"
  logged "$C/second.log" 'C:\Elsewhere\ cannot be used' 'is installed in C:\Vellmar2\ already'
  absent "$C/Elsewhere"
  absent "$SYS/vlm2ui.dll"
  code=$(run_uninstaller /UNINSTALL /VERYSILENT)
  [ "$code" = 0 ] || fail "the uninstaller ended with $code"
  absent "$C/Vellmar2/install-record.txt"
}
