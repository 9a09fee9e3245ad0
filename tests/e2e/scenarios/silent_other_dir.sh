# /SILENT with another installation directory: installed there, and no shortcuts.
FRESH_PREFIX=1
EXTRA_DIRS=(Elsewhere)
ARGS='/SILENT /DIR=C:\Elsewhere'
prepare() { real_archive; }
steps() { silent_run_ends 0; }

check() {
  installed "${FILES[@]}"
  [ -d "$C/Elsewhere" ] || fail "C:\\Elsewhere was not created"
  product_extracted "$C/Elsewhere"
  no_shortcuts
}
