# Install! while another setup of the product runs: a Retry/Cancel box instead of a wait.
# Cancel returns to the form, which answers and keeps its fields; once the other setup has
# ended, Retry installs over it.
prepare() {
  hold_archive
  (cd "$MEDIA" && exec wine "$setup_exe" /VERYSILENT /NORESTART >/dev/null 2>&1) &
  FIRST=$!
  wait_for_file "$MEDIA/zip.args" || fail "the first install did not start the archive"
  # Ends when the first install has ended: the driver waits for this file.
  (timeout 120 tail --pid="$FIRST" -f /dev/null; touch "$MEDIA/first.ended") &
}

busy_box() {
  echo 'click "Browse" "Install!"'
  echo 'expect-message "Setup is running" "*" "Retry,Cancel"'
}

steps() {
  local media
  media=$(drv_path "$MEDIA")
  to_form
  cat <<'STEPS'
settext "Browse" edit#1 "C:\Windows\System"
STEPS
  busy_box
  cat <<'STEPS'
answer Cancel
wait-gone "Setup is running"
expect-text "Browse" edit#1 "C:\Windows\System"
expect-text "Browse" edit#2 "C:\Vellmar2\\"
STEPS
  busy_box
  cat <<STEPS
delete-file "$media\\\\zip.hold"
wait-file "$media\\\\first.ended"
answer Retry
STEPS
  confirm 'C:\Windows\System\\' 'C:\Vellmar2\\'
  file_exists 'Yes to All' # the first setup placed the system files
  archive_notice
  setup_complete
}

check() {
  installed "${FILES[@]}"
  shortcuts_placed
}
