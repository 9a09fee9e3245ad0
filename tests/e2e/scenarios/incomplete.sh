# Steps that fail are reported instead of completion: a listed file missing from the media
# and no archive program. The rest is still installed.
prepare() {
  rm "$MEDIA/vlm2ui.dll" "$MEDIA/zip.exe"
}

steps() {
  to_form
  install_defaults
  archive_notice
  cat <<'STEPS'
expect-message "Setup Incomplete" "Setup finished, but these steps failed:\rCould not copy vlm2ui.dll to C:\Windows\System\vlm2ui.dll.\rCould not start zip C:\Vellmar2\ -directories -overwrite." "OK"
answer OK
expect-exit
STEPS
}

check() {
  installed vlm2core.dll vlm2help.dat
  absent "$SYS/vlm2ui.dll"
  [ -d "$C/Vellmar2" ] || fail "C:\\Vellmar2 was not created"
  shortcuts_placed
  archive_not_started
}
