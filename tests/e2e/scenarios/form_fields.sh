# The directories form: empty fields are refused and refilled, a refused confirmation
# installs nothing, typing marks the destination as edited and Restore Defaults clears
# that again, so the shortcuts are placed after all.
EXTRA_DIRS=(Vellmar2Custom Elsewhere)

steps() {
  to_form
  cat <<'STEPS'
settext "Browse" edit#1 ""
click "Browse" "Install!"
expect-message "setup" "Please Fill In The Windows System Directory!!!" "OK"
answer OK
expect-text "Browse" edit#1 "C:\Windows\System\\"
settext "Browse" edit#2 ""
click "Browse" "Install!"
expect-message "setup" "Please Fill In The Destination Directory!!!" "OK"
answer OK
expect-text "Browse" edit#2 "C:\Vellmar2\\"
settext "Browse" edit#1 "C:\Elsewhere\\"
settext "Browse" edit#2 "Custom\\"
type "Browse" edit#2 "C:\Vellmar2"
expect-text "Browse" edit#2 "C:\Vellmar2Custom\\"
click "Browse" "Install!"
expect-message "Confirmation" "Is This Information Correct?\rWindows System Directory: C:\Elsewhere\\\rInstallation Directory: C:\Vellmar2Custom\\" "Yes,No"
answer No
click "Browse" "Restore Defaults"
STEPS
  form_shows_defaults
  install_defaults_and_finish
}

check() {
  absent "$C/Vellmar2Custom"
  absent "$C/Elsewhere"
  installed "${FILES[@]}"
  archive_started_with 'zip C:\Vellmar2\ -directories -overwrite'
  shortcuts_placed
}
