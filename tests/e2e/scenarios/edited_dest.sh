# An edited installation directory: that one is created and handed to the archive, and no
# shortcuts are placed.
EXTRA_DIRS=(Vellmar2Custom)

steps() {
  to_form
  cat <<'STEPS'
settext "Browse" edit#2 "C:\Vellmar2Custom"
click "Browse" "Install!"
expect-message "Confirmation" "Is This Information Correct?\rWindows System Directory: C:\Windows\System\\\rInstallation Directory: C:\Vellmar2Custom\\" "Yes,No"
answer Yes
expect-message "setup" "Setup will now run the self extracting archive...\rDo not close it's window until it is finished!" "OK"
answer OK
expect-message "setup" "Setup Complete!!!" "OK"
answer OK
expect-exit
STEPS
}

check() {
  installed "${FILES[@]}"
  [ -d "$C/Vellmar2Custom" ] || fail "C:\\Vellmar2Custom was not created"
  absent "$C/Vellmar2"
  archive_started_with 'zip C:\Vellmar2Custom\ -directories -overwrite'
  no_shortcuts
}
