# Two silent installs started at once: one waits for the other, and the record keeps both.
silent_install_noting_machine

check() {
  local first second code1=0 code2=0
  (cd "$MEDIA" && wine "$setup_exe" /VERYSILENT /NORESTART >/dev/null 2>&1) &
  first=$!
  (cd "$MEDIA" && wine "$setup_exe" /VERYSILENT /OVERWRITE >/dev/null 2>&1) &
  second=$!
  wait "$first" || code1=$?
  wait "$second" || code2=$?
  [ "$code1" = 0 ] && [ "$code2" = 0 ] || fail "the installs ended with $code1 and $code2"
  local record=$C/Vellmar2/install-record.txt
  for switches in '/VERYSILENT /NORESTART' '/VERYSILENT /OVERWRITE'; do
    tr -d '\r' <"$record" | grep -qxF "switches	$switches" ||
      fail "the record lost the install with $switches: $(cat "$record")"
  done
  [ "$(grep -c '^product-file' "$record")" = 2 ] ||
    fail "the merged record repeats or lacks product files"
  uninstall_restores_machine
}
