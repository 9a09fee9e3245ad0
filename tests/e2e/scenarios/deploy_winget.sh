# setup.exe started as winget starts it from our manifest: the release ZIP unpacked into a
# fresh folder, then its setup.exe by full path from another folder, with the Silent, Log and
# InstallLocation switches, winget's tokens filled in, as `winget install --silent
# --accept-package-agreements` runs it. Manifest and program cannot drift apart.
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
  for code in 1 2 3 4 5 1618 1638 3010; do
    grep -q "InstallerReturnCode: $code\$" "$manifest" || fail "the manifest lacks exit code $code"
  done
  # The silent switches accept the agreement, so the manifest shows it and winget is told to
  # accept it: winget install ... --accept-package-agreements.
  grep -q '^Agreements:' "${manifest%.installer.yaml}.locale.en-US.yaml" ||
    fail "the default-locale manifest lists no agreement"
  grep -q '^| winget | `winget install .*--accept-package-agreements' "$here/../../README.md" ||
    fail "the README's winget line does not accept the package agreements"
}
