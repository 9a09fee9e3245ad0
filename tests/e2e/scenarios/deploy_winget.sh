# setup.exe started as winget starts it from our manifest: the release ZIP unpacked into a
# fresh folder, then its setup.exe by full path from another folder, with the Silent, Log and
# InstallLocation switches, winget's tokens filled in. Manifest and program cannot drift apart.
FRESH_PREFIX=1
EXTRA_DIRS=(VellmarW)
manifest=$here/../../packaging/winget/Vellmar.DevelopmentSystem.installer.yaml
switch() { sed -n "s/^  $1: //p" "$manifest"; }
silent=$(switch Silent)
[ -n "$silent" ] || fail "no Silent switches in $manifest"
ARGS="$silent $(switch Log | sed 's/<LOGPATH>/C:\\winget.log/')"
ARGS="$ARGS $(switch InstallLocation | sed 's/<INSTALLPATH>/C:\\VellmarW/')"

prepare() { from_release_zip; }
steps() { silent_run_ends 0; }

check() {
  grep -q '^InstallerType: zip' "$manifest" || fail "the manifest does not install a ZIP"
  grep -q 'RelativeFilePath: setup.exe' "$manifest" || fail "the manifest does not run setup.exe"
  sample_installed "$C/VellmarW"
  no_shortcuts
  logged "$C/winget.log" "command line: " "$silent" 'exit code 0'
  # Every code the program documents is in the manifest.
  local code
  for code in 1 2 3 4 5 3010; do
    grep -q "InstallerReturnCode: $code\$" "$manifest" || fail "the manifest lacks exit code $code"
  done
}
