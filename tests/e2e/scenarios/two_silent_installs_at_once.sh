# Two silent installs of the product at once: the one that finds the other running ends at
# once with 1618, which deployment tools retry later, and changes nothing; the first ends
# with 0, and a third run afterwards installs again.
FRESH_PREFIX=1
ARGS=/VERYSILENT
prepare() {
  hold_archive
  (cd "$MEDIA" && exec wine "$setup_exe" /VERYSILENT /NORESTART >/dev/null 2>&1) &
  FIRST=$!
  # The first holds the product's lock while it waits for the archive.
  wait_for_file "$MEDIA/zip.args" || fail "the first install did not start the archive"
}

steps() { silent_run_ends 1618; }

check() {
  local code=0
  # The archive still waits: the second did not wait for the first.
  absent "$MEDIA/zip.done"
  release_archive
  timeout 120 tail --pid="$FIRST" -f /dev/null || fail "the first install did not end"
  wait "$FIRST" || code=$?
  [ "$code" = 0 ] || fail "the first install ended with $code"
  local record=$C/Vellmar2/install-record.txt
  tr -d '\r' <"$record" | grep -qxF "switches	/VERYSILENT /NORESTART" ||
    fail "the record lost the first install: $(cat "$record")"
  tr -d '\r' <"$record" | grep -qxF "switches	/VERYSILENT" &&
    fail "the run that ended with 1618 is in the record"
  code=0
  (cd "$MEDIA" && timeout 120 wine "$setup_exe" /VERYSILENT /OVERWRITE >/dev/null 2>&1) ||
    code=$?
  [ "$code" = 0 ] || fail "a third install afterwards ended with $code"
  tr -d '\r' <"$record" | grep -qxF "switches	/VERYSILENT /OVERWRITE" ||
    fail "the record lacks the third install: $(cat "$record")"
}
