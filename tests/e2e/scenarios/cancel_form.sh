# Cancel on the directories form asks first: No keeps the form working, Yes quits.
steps() {
  to_form
  cat <<'STEPS'
click "Browse" "Cancel"
expect-message "Cancel" "Installation is not complete! Are you sure you want to cancel?" "Yes,No"
answer No
wait-gone "Cancel"
expect-windows 2
settext "Browse" edit#2 "C:\Vellmar2Other\\"
expect-text "Browse" edit#2 "C:\Vellmar2Other\\"
click "Browse" "Cancel"
expect-message "Cancel" "Installation is not complete! Are you sure you want to cancel?" "Yes,No"
answer Yes
expect-exit
STEPS
}

check() {
  not_installed
  absent "$C/Vellmar2"
  absent "$C/Vellmar2Other"
  no_shortcuts
  archive_not_started
}
EXTRA_DIRS=(Vellmar2Other)
