# Install, then uninstall silently: drive C: and the list of installed programs are as they
# were before, once Windows has restarted (the uninstaller deletes its own running file then).
FRESH_PREFIX=1
ARGS=/VERYSILENT
prepare() {
  real_archive
  machine_state >"$work/before.txt"
}
steps() { silent_run_ends 0; }

check() {
  installed "${FILES[@]}"
  [ -f "$C/Vellmar2/doc/readme.txt" ] || fail "the product was not extracted"
  local entry
  entry=$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vellmar Development System 2.0 (test media)' | tr -d '\r')
  local name
  for name in DisplayName DisplayVersion Publisher InstallLocation UninstallString \
    QuietUninstallString EstimatedSize NoModify NoRepair InstallDate; do
    grep -q "^ *$name " <<<"$entry" || fail "no $name in the entry: $entry"
  done
  grep -q 'QuietUninstallString *REG_SZ *"C:\\Vellmar2\\uninstall.exe" /UNINSTALL /VERYSILENT' \
    <<<"$entry" || fail "QuietUninstallString: $entry"

  local code
  code=$(run_uninstaller /UNINSTALL /VERYSILENT)
  [ "$code" = 0 ] || fail "the uninstaller ended with $code"
  wine wineboot --restart >/dev/null 2>&1
  machine_state >"$work/after.txt"
  diff "$work/before.txt" "$work/after.txt" >&2 || fail "the machine differs after uninstalling"
}
