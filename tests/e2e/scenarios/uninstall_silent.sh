# Install, then uninstall silently: drive C: and the list of installed programs are as they
# were before, once Windows has restarted (the uninstaller deletes its own running file then).
silent_install_noting_machine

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
  uninstall_restores_machine
}
