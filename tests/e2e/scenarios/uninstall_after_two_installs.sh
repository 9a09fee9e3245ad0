# Two installs, one uninstall: everything goes.
FRESH_PREFIX=1
ARGS=/VERYSILENT
prepare() {
  real_archive
  machine_state >"$work/before.txt"
}
steps() { silent_run_ends 0; }

check() {
  local code=0
  (cd "$MEDIA" && wine "$setup_exe" /SILENT /OVERWRITE >/dev/null 2>&1) || code=$?
  [ "$code" = 0 ] || fail "the second install ended with $code"
  [ "$(grep -c '^product-file' "$C/Vellmar2/install-record.txt")" = 2 ] ||
    fail "the merged record repeats or lacks product files"
  code=$(run_uninstaller /UNINSTALL /VERYSILENT)
  [ "$code" = 0 ] || fail "the uninstaller ended with $code"
  wine wineboot --restart >/dev/null 2>&1
  machine_state >"$work/after.txt"
  diff "$work/before.txt" "$work/after.txt" >&2 || fail "the machine differs after uninstalling"
}
