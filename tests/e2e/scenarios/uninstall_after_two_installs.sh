# Two installs, one uninstall: everything goes.
silent_install_noting_machine

check() {
  local code=0
  (cd "$MEDIA" && wine "$setup_exe" /SILENT /OVERWRITE >/dev/null 2>&1) || code=$?
  [ "$code" = 0 ] || fail "the second install ended with $code"
  [ "$(grep -c '^product-file' "$C/Vellmar2/install-record.txt")" = 2 ] ||
    fail "the merged record repeats or lacks product files"
  uninstall_restores_machine
}
