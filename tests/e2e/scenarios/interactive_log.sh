# /LOG in an interactive run records every box with its answer, and the person's answer to
# the file-exists prompt.
FRESH_PREFIX=1
ARGS='/LOG=C:\setup.log'
prepare() { old_bytes vlm2core.dll >"$SYS/vlm2core.dll"; }

steps() {
  to_form
  install_defaults
  file_exists 'Yes'
  archive_notice
  setup_complete
  echo 'expect-exit-code 0'
}

check() {
  installed "${FILES[@]}"
  logged "$C/setup.log" \
    'box "Confirmation": Is This Information Correct?|Windows System Directory: C:\Windows\System\|Installation Directory: C:\Vellmar2\ -> Yes' \
    '  present; answer Yes, given by the person at the screen' '  replaced' \
    'box "setup": Setup will now run the self extracting archive...|Do not close it'"'"'s window until it is finished! -> OK' \
    'box "setup": Setup Complete!!! -> OK' 'exit code 0'
}
