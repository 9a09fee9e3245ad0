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
  install_defaults
  cat <<'STEPS'
expect-text "File Exists" any-static "The file vlm2core.dll already exists on your system.  It may be an outdated version.  You may choose not to re-install the file.  If you do not re-install, and the software produces strange errors, run setup again and choose to overwrite this file."
expect-text "File Exists" any-static "Do you wish to overwrite it?"
click "File Exists" "No"
expect-text "File Exists" any-static "The file vlm2ui.dll already exists on your system.  It may be an outdated version.  You may choose not to re-install the file.  If you do not re-install, and the software produces strange errors, run setup again and choose to overwrite this file."
click "File Exists" "Yes"
expect-text "File Exists" any-static "The file vlm2help.dat already exists on your system.  It may be an outdated version.  You may choose not to re-install the file.  If you do not re-install, and the software produces strange errors, run setup again and choose to overwrite this file."
close "File Exists"
STEPS
  archive_notice
  cat <<'STEPS'
expect-text "File Exists" any-static "The file vellma~1.lnk already exists on your system.  It may be an outdated version.  You may choose not to re-install the file.  If you do not re-install, and the software produces strange errors, run setup again and choose to overwrite this file."
click "File Exists" "Yes to All"
STEPS
  setup_complete
}

check() {
  kept_old "$SYS/vlm2core.dll"
  installed vlm2ui.dll
  kept_old "$SYS/vlm2help.dat"
  shortcuts_placed
  archive_started_with 'zip C:\Vellmar2\ -directories -overwrite'
}
