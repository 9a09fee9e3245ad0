# /SILENT with another installation directory: installed there, and no shortcuts.
FRESH_PREFIX=1
EXTRA_DIRS=(Elsewhere)
ARGS='/SILENT /DIR=C:\Elsewhere'
steps() { silent_run_ends 0; }

check() {
  installed "${FILES[@]}"
  [ -d "$C/Elsewhere" ] || fail "C:\\Elsewhere was not created"
  archive_started_with 'zip C:\Elsewhere\ -directories -overwrite'
  no_shortcuts
}
