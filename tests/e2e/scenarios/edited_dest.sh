# An edited installation directory: that one is created and handed to the archive, and no
# shortcuts are placed.
EXTRA_DIRS=(Vellmar2Custom)

steps() {
  to_form
  cat <<'STEPS'
settext "Browse" edit#2 "C:\Vellmar2Custom"
click "Browse" "Install!"
STEPS
  confirm_and_finish 'C:\Windows\System\\' 'C:\Vellmar2Custom\\'
}

check() {
  installed "${FILES[@]}"
  [ -d "$C/Vellmar2Custom" ] || fail "C:\\Vellmar2Custom was not created"
  absent "$C/Vellmar2"
  archive_started_with 'zip C:\Vellmar2Custom\ -directories -overwrite'
  no_shortcuts
}
