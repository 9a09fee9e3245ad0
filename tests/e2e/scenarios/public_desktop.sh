# Without the classic desktop folder, as on every Windows since NT, the shortcuts go to the
# all-users desktop; the rest of the run is the typical one.
prepare() { rm -rf "$DESK"; }

steps() {
  to_form
  echo 'click "Browse" "Install!"'
  confirm_and_finish 'C:\Windows\System\\' 'C:\Vellmar2\\'
}

check() {
  installed "${FILES[@]}"
  same_bytes "$MEDIA/vellma~1.lnk" "$PUBDESK/Vellmar2.lnk"
  same_bytes "$MEDIA/vellma~2.lnk" "$PUBDESK/Dorvel2.lnk"
  absent "$DESK"
  archive_started_with 'zip C:\Vellmar2\ -directories -overwrite'
}
