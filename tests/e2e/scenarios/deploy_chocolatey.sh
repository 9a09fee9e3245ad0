# setup.exe started as our Chocolatey package starts it: the release ZIP unpacked into a fresh
# folder, then its setup.exe by full path from another folder with the silentArgs of
# chocolateyInstall.ps1, PowerShell's variables filled in; the exit code must be one the
# package accepts.
FRESH_PREFIX=1
script=$here/../../packaging/chocolatey/tools/chocolateyInstall.ps1
silent=$(sed -n 's/^ *silentArgs *= *"\(.*\)" *$/\1/p' "$script")
[ -n "$silent" ] || fail "no silentArgs in $script"
ARGS=$(printf '%s' "$silent" | sed -e 's/`"/"/g' -e 's/\$(\$env:TEMP)/C:\\windows\\temp/g' \
  -e 's/\$(\$env:ChocolateyPackageName)/vellmar/g' -e 's/\$(\$env:ChocolateyPackageVersion)/2.0.0/g')

prepare() { from_release_zip; }
steps() { silent_run_ends 0; }

check() {
  grep -q 'validExitCodes *= *@(0, 3010)' "$script" || fail "validExitCodes is not @(0, 3010)"
  grep -q 'Install-ChocolateyZipPackage' "$script" || fail "the package does not unpack the ZIP"
  sample_installed "$C/Vellmar2"
  [ -f "$DESK/Vellmar2.lnk" ] || fail "no shortcut for the default folder"
  logged "$C/windows/temp/vellmar.2.0.0.log" 'exit code 0'
}
