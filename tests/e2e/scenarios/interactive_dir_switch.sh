# /DIR= without a silent switch, as winget --interactive --location passes it: the form shows
# the folder as if typed, so it counts as an edit and no shortcuts are placed after Install!.
FRESH_PREFIX=1
EXTRA_DIRS=(Other)
ARGS='/DIR="C:\Other\"'

steps() {
  to_form
  cat <<'STEPS'
expect-text "Browse" edit#2 "C:\Other\\"
click "Browse" "Install!"
STEPS
  confirm_and_finish 'C:\Windows\System\\' 'C:\Other\\'
}

check() {
  installed "${FILES[@]}"
  [ -d "$C/Other" ] || fail "C:\\Other was not created"
  archive_started_with 'zip C:\Other\ -directories -overwrite'
  no_shortcuts
}
