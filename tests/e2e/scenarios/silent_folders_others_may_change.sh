# Wine reads a Unix folder of mode 0777 as one everyone may change. Such an installation
# folder, or such a folder holding it, ends a silent install with exit code 3 and the reason
# in the log, and nothing is installed; a folder of mode 0755 is used, typed with trailing
# dots it is recorded as the folder Windows made, and the default folder and C:\Windows\System
# as the prefix has them pass.
FRESH_PREFIX=1
EXTRA_DIRS=(Open Apps Closed)
ARGS='/SILENT /DIR=C:\Open\Vellmar2 /LOG=C:\setup.log'
prepare() {
  real_archive
  mkdir -p "$C/Open/Vellmar2"
  chmod 0777 "$C/Open/Vellmar2"
}
steps() { silent_run_ends 3; }

# Runs the media's setup.exe silently with the given switches; prints its exit code.
silent_setup() {
  local code=0
  timeout 120 wine "$MEDIA/setup.exe" /VERYSILENT "$@" >/dev/null 2>&1 || code=$?
  echo "$code"
}

check() {
  logged "$C/setup.log" 'Setup cannot install into C:\Open\Vellmar2\ because other users may change what setup places there; let setup create the folder, or remove the users'"'"' rights to it.' 'exit code 3'
  nothing_installed
  [ -z "$(ls -A "$C/Open/Vellmar2")" ] || fail "something was written into C:\\Open\\Vellmar2"

  mkdir -p "$C/Apps"
  chmod 0777 "$C/Apps"
  local code
  code=$(silent_setup '/DIR=C:\Apps\Vellmar2' '/LOG=C:\parent.log')
  [ "$code" = 3 ] || fail "a folder in a folder of mode 0777: exit code $code"
  logged "$C/parent.log" 'Setup cannot install into C:\Apps\Vellmar2\ because other users may move or change C:\Apps\, which holds it'
  absent "$C/Apps/Vellmar2"
  nothing_installed

  mkdir -p "$C/Closed/Vellmar2"
  chmod 0755 "$C/Closed" "$C/Closed/Vellmar2"
  code=$(silent_setup '/DIR=C:\Closed\Vellmar2...' '/LOG=C:\closed.log')
  [ "$code" = 0 ] || fail "a folder of mode 0755: exit code $code"
  logged "$C/closed.log" 'as used "C:\Closed\Vellmar2\"'
  installed "${FILES[@]}"
  product_extracted "$C/Closed/Vellmar2"
  grep -qF $'folder\tC:\\Closed\\Vellmar2\\\t' "$C/Closed/Vellmar2/install-record.txt" ||
    fail "the record names another folder: $(head -5 "$C/Closed/Vellmar2/install-record.txt")"
  code=0
  timeout 120 wine "$C/Closed/Vellmar2/uninstall.exe" /VERYSILENT >/dev/null 2>&1 || code=$?
  [ "$code" = 0 ] || fail "the uninstaller refused the record: exit code $code"

  code=$(silent_setup '/LOG=C:\default.log')
  [ "$code" = 0 ] || fail "the default folder and C:\\Windows\\System: exit code $code"
  installed "${FILES[@]}"
}
