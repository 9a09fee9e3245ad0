# /LOG in an interactive run records every box with its answer, and the person's answer to
# the file-exists prompt.
FRESH_PREFIX=1
ARGS='/LOG=C:\setup.log'
prepare() { old_bytes vlm2core.dll >"$SYS/vlm2core.dll"; }

steps() {
  to_form
  echo 'click "Browse" "Install!"'
  confirm 'C:\Windows\System\\' 'C:\Vellmar2\\'
  cat <<'STEPS'
wait-window "File Exists"
click "File Exists" "Yes"
STEPS
  archive_notice
  cat <<'STEPS'
expect-message "setup" "Setup Complete!!!" "OK"
answer OK
expect-exit
expect-exit-code 0
STEPS
}

check() {
  installed "${FILES[@]}"
  logged "$C/setup.log" \
    'box "Confirmation": Is This Information Correct?|Windows System Directory: C:\Windows\System\|Installation Directory: C:\Vellmar2\ -> Yes' \
    '  present; answer Yes, given by the person at the screen' '  replaced' \
    'box "setup": Setup will now run the self extracting archive...|Do not close it'"'"'s window until it is finished! -> OK' \
    'box "setup": Setup Complete!!! -> OK' 'exit code 0'
}
