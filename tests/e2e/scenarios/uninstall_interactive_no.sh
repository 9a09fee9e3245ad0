# The uninstaller asks first; No leaves everything in place, with exit code 2. A missing
# record then ends it at once with exit code 1, nothing removed.
FRESH_PREFIX=1
ARGS=/VERYSILENT
prepare() { real_archive; }
steps() { silent_run_ends 0; }

check() {
  finish_desktop  # the test desktop is free for the next program only once it has ended
  cat >"$work/uninstall.steps" <<'STEPS'
expect-message "Uninstall" "Remove Vellmar Development System 2.0 (test media) and everything setup installed with it?" "Yes,No"
answer No
expect-exit
expect-exit-code 2
STEPS
  run_driver "$work/uninstall.steps" "$C/Vellmar2/uninstall.exe" "$C/Vellmar2" --args /UNINSTALL ||
    fail "the uninstaller did not ask as expected"
  installed "${FILES[@]}"
  shortcuts_placed
  [ -f "$C/Vellmar2/doc/readme.txt" ] || fail "the product was removed"

  rm "$C/Vellmar2/install-record.txt"
  local code
  code=$(run_uninstaller /UNINSTALL /VERYSILENT)
  [ "$code" = 1 ] || fail "without a record the uninstaller ended with $code"
  installed "${FILES[@]}"
  [ -f "$C/Vellmar2/uninstall.exe" ] || fail "the uninstaller removed itself"
}
