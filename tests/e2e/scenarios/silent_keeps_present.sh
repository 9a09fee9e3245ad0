# A silent install keeps a system file already there, and its log says so.
FRESH_PREFIX=1
ARGS='/SILENT /LOG=C:\setup.log'
prepare() {
  real_archive
  old_bytes vlm2core.dll >"$SYS/vlm2core.dll"
}
steps() { silent_run_ends 0; }

check() {
  kept_old "$SYS/vlm2core.dll"
  installed vlm2ui.dll vlm2help.dat
  product_extracted
  logged "$C/setup.log" 'file vlm2core.dll -> C:\Windows\System\vlm2core.dll' \
    '  present; answer No, given by a silent install, which keeps present files' '  kept' \
    'exit code 0'
}
