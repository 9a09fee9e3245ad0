# setup.exe started as winget starts it from our manifest: its Silent, Log and InstallLocation
# switches with winget's tokens filled in. The manifest and the program cannot drift apart.
FRESH_PREFIX=1
EXTRA_DIRS=(VellmarW)
manifest=$here/../../packaging/winget/Vellmar.DevelopmentSystem.installer.yaml
switch() { sed -n "s/^  $1: //p" "$manifest"; }
silent=$(switch Silent)
[ -n "$silent" ] || fail "no Silent switches in $manifest"
ARGS="$silent $(switch Log | sed 's/<LOGPATH>/C:\\winget.log/')"
ARGS="$ARGS $(switch InstallLocation | sed 's/<INSTALLPATH>/C:\\VellmarW/')"

steps() { silent_run_ends 0; }

check() {
  installed "${FILES[@]}"
  [ -d "$C/VellmarW" ] || fail "C:\\VellmarW was not created"
  archive_started_with 'zip C:\VellmarW\ -directories -overwrite'
  no_shortcuts
  logged "$C/winget.log" "command line: " "$silent" 'exit code 0'
  # Every code the program documents is in the manifest.
  local code
  for code in 1 2 3 4 5 3010; do
    grep -q "InstallerReturnCode: $code\$" "$manifest" || fail "the manifest lacks exit code $code"
  done
}
