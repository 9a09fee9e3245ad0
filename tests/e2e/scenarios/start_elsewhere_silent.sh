# Started by its full path from another folder (C:\), as Intune, Ansible or a CreateProcess
# call without a working folder start it: setup finds its media beside itself, and the real
# archive fills the installation directory.
FRESH_PREFIX=1
ARGS=/VERYSILENT
prepare() {
  real_archive
  START_IN=$C
}
steps() { silent_run_ends 0; }

check() {
  installed "${FILES[@]}"
  [ -f "$C/Vellmar2/doc/readme.txt" ] || fail "the product was not extracted"
  [ -f "$C/Vellmar2/install-record.txt" ] || fail "no install record"
  shortcuts_placed
}
