# An installation directory whose parent is missing is refused; the form falls back to the
# default directories and stays open, and nothing is installed.
EXTRA_DIRS=(No Elsewhere)

steps() {
  to_form
  cat <<'STEPS'
settext "Browse" edit#1 "C:\Elsewhere\\"
settext "Browse" edit#2 "C:\No\Such\\"
click "Browse" "Install!"
expect-message "Confirmation" "Is This Information Correct?\rWindows System Directory: C:\Elsewhere\\\rInstallation Directory: C:\No\Such\\" "Yes,No"
answer Yes
expect-message "Cannot install!" "The installation directory structure is not correct!\rIt probably contains invalid characters." "OK"
answer OK
STEPS
  form_shows_defaults
  echo 'expect-windows 2'
  cancel_on_form Yes
  echo 'expect-exit'
}

check() {
  absent "$C/No"
  absent "$C/Elsewhere"
  nothing_installed
}
