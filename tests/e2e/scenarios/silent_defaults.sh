# /VERYSILENT with the defaults installs what the typical run installs, with no window of
# setup at any moment, and ends only after the archive has ended.
FRESH_PREFIX=1
ARGS=/VERYSILENT
prepare() { hold_archive; }

steps() {
  local media
  media=$(drv_path "$MEDIA")
  cat <<STEPS
wait-file "$media\\\\zip.args"
no-windows 1500
delete-file "$media\\\\zip.hold"
STEPS
  silent_run_ends 0
}

check() {
  installed "${FILES[@]}"
  [ -d "$C/Vellmar2" ] || fail "C:\\Vellmar2 was not created"
  archive_started_with 'zip C:\Vellmar2\ -directories -overwrite -quiet'
  [ -f "$MEDIA/zip.done" ] || fail "setup ended before the archive"
  shortcuts_placed
}
