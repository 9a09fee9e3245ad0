# Files already present: No keeps one, Yes replaces one, the close box keeps one; Yes to All
# at the first shortcut replaces it and the second one without asking again.
prepare() {
  local name
  for name in "${FILES[@]}"; do old_bytes "$name" >"$SYS/$name"; done
  old_bytes Vellmar2.lnk >"$DESK/Vellmar2.lnk"
  old_bytes Dorvel2.lnk >"$DESK/Dorvel2.lnk"
}

steps() {
  to_form
  cat <<'STEPS'
click "Browse" "Install!"
expect-message "Confirmation" "Is This Information Correct?\rWindows System Directory: C:\Windows\System\\\rInstallation Directory: C:\Vellmar2\\" "Yes,No"
answer Yes
expect-text "File Exists" any-static "The file vlm2core.dll already exists on your system.  It may be an outdated version.  You may choose not to re-install the file.  If you do not re-install, and the software produces strange errors, run setup again and choose to overwrite this file."
expect-text "File Exists" any-static "Do you wish to overwrite it?"
click "File Exists" "No"
expect-text "File Exists" any-static "The file vlm2ui.dll already exists on your system.  It may be an outdated version.  You may choose not to re-install the file.  If you do not re-install, and the software produces strange errors, run setup again and choose to overwrite this file."
click "File Exists" "Yes"
expect-text "File Exists" any-static "The file vlm2help.dat already exists on your system.  It may be an outdated version.  You may choose not to re-install the file.  If you do not re-install, and the software produces strange errors, run setup again and choose to overwrite this file."
close "File Exists"
expect-message "setup" "Setup will now run the self extracting archive...\rDo not close it's window until it is finished!" "OK"
answer OK
expect-text "File Exists" any-static "The file vellma~1.lnk already exists on your system.  It may be an outdated version.  You may choose not to re-install the file.  If you do not re-install, and the software produces strange errors, run setup again and choose to overwrite this file."
click "File Exists" "Yes to All"
expect-message "setup" "Setup Complete!!!" "OK"
answer OK
expect-exit
STEPS
}

check() {
  kept_old "$SYS/vlm2core.dll"
  installed vlm2ui.dll
  kept_old "$SYS/vlm2help.dat"
  shortcuts_placed
  archive_started_with 'zip C:\Vellmar2\ -directories -overwrite'
}
