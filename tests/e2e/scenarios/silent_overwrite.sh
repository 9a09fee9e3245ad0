# /OVERWRITE replaces a system file already there; the log, named with blanks in quotes,
# says so.
FRESH_PREFIX=1
ARGS='/VERYSILENT /OVERWRITE /LOG="C:\setup e2e.log"'
prepare() {
  real_archive
  old_bytes vlm2core.dll >"$SYS/vlm2core.dll"
}
steps() { silent_run_ends 0; }

check() {
  installed "${FILES[@]}"
  product_extracted
  logged "$C/setup e2e.log" 'file vlm2core.dll -> C:\Windows\System\vlm2core.dll' \
    '  present; answer Yes to All, given by the /OVERWRITE switch' '  replaced' 'exit code 0'
}
