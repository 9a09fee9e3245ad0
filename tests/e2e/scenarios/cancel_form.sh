# Cancel on the directories form asks first: No keeps the form working, Yes quits.
steps() {
  to_form
  cancel_on_form No
  cat <<'STEPS'
wait-gone "Cancel"
expect-windows 2
settext "Browse" edit#2 "C:\Vellmar2Other\\"
expect-text "Browse" edit#2 "C:\Vellmar2Other\\"
STEPS
  cancel_on_form Yes
  echo 'expect-exit'
}

check() {
  absent "$C/Vellmar2Other"
  nothing_installed
}
EXTRA_DIRS=(Vellmar2Other)
