# An archive that fails (exit code 7) makes the silent install's exit code 5.
FRESH_PREFIX=1
ARGS='/VERYSILENT /LOG=C:\setup.log'
prepare() { echo 7 >"$MEDIA/zip.exitcode"; }
steps() { silent_run_ends 5; }

check() {
  installed "${FILES[@]}"
  archive_started_with 'zip C:\Vellmar2\ -directories -overwrite'
  logged "$C/setup.log" '  exit code 7' 'The archive ended with exit code 7.' 'exit code 5'
}
