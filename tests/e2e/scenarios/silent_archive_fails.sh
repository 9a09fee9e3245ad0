# A damaged archive (bytes changed inside a file's data) ends a /VERYSILENT install with exit
# code 5 on its own: the archive shows no box that would wait for nobody, no window of any
# program appears, and no half-written file is left; the log says what the archive's code means.
FRESH_PREFIX=1
ARGS='/VERYSILENT /LOG=C:\setup.log'
prepare() {
  real_archive
  cp "$MEDIA/zip.exe" "$work/intact.exe"
  # The stored text of doc\readme.txt, changed in place: its CRC-32 no longer matches.
  perl -0777 -pi -e 's/readme\r\n/rEadme\r\n/' "$MEDIA/zip.exe"
  ! cmp -s "$MEDIA/zip.exe" "$work/intact.exe" || fail "the archive was not damaged"
}
steps() { nothing_shown_until_exit 5; }

check() {
  installed "${FILES[@]}"
  absent "$C/Vellmar2/doc/readme.txt"
  no_temporary_files "$C/Vellmar2"
  logged "$C/setup.log" 'archive: zip C:\Vellmar2\ -directories -overwrite -quiet' \
    '  exit code 2: the archive is damaged' 'The archive ended with exit code 2.' 'exit code 5'
}
