# A typical run with the defaults: every window in turn, files copied, archive started,
# both shortcuts placed, completion reported, and the program ends while the archive is
# still running.
prepare() { hold_archive; }

steps() {
  cat <<'STEPS'
wait-window "Vellmar Development System, 2.0 Setup"
expect-text "Vellmar Development System, 2.0 Setup" any-static "Vellmar Development System 2.0 (test media)"
expect-enabled "Vellmar Development System, 2.0 Setup" "Cancel"
click "Vellmar Development System, 2.0 Setup" "Setup"
wait-window "Software Agreement"
expect-disabled "Vellmar Development System, 2.0 Setup" "Setup"
expect-disabled "Vellmar Development System, 2.0 Setup" "Cancel"
expect-text "Software Agreement" edit#1 "VELLMAR DEVELOPMENT SYSTEM 2.0 - TEST AGREEMENT\r\nYou may install this test media on any machine.\r\nLines of this file end with CR LF.\r\n"
click "Software Agreement" "I Agree"
wait-gone "Software Agreement"
wait-window "Browse"
expect-windows 2
STEPS
  form_shows_defaults
  install_defaults_and_finish
}

check() {
  installed "${FILES[@]}"
  [ -d "$C/Vellmar2" ] || fail "C:\\Vellmar2 was not created"
  archive_started_with 'zip C:\Vellmar2\ -directories -overwrite'
  shortcuts_placed
  release_archive
}
