# A target the archive cannot write ends a /VERYSILENT install with exit code 5 on its own,
# and no window of any program appears. Wine replaces read-only files and has no small disk
# to fill, so a folder stands where the archive must write a file.
FRESH_PREFIX=1
ARGS='/VERYSILENT /LOG=C:\setup.log'
prepare() {
  real_archive
  mkdir -p "$C/Vellmar2/doc/readme.txt"
}
steps() { nothing_shown_until_exit 5; }

check() {
  installed "${FILES[@]}"
  [ -d "$C/Vellmar2/doc/readme.txt" ] || fail "the folder in the way was replaced"
  no_temporary_files "$C/Vellmar2"
  logged "$C/setup.log" '  exit code 4: a file could not be written' 'exit code 5'
}
