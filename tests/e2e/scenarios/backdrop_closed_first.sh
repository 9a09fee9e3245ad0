# The backdrop closed while the agreement is open: I Agree still opens the directories form,
# and the program ends only when that last window is closed too.
steps() {
  cat <<'STEPS'
wait-window "Vellmar Development System, 2.0 Setup"
click "Vellmar Development System, 2.0 Setup" "Setup"
wait-window "Software Agreement"
close "Vellmar Development System, 2.0 Setup"
wait-gone "Vellmar Development System, 2.0 Setup"
expect-windows 1
click "Software Agreement" "I Agree"
wait-window "Browse"
expect-windows 1
expect-text "Browse" edit#2 "C:\Vellmar2\\"
close "Browse"
expect-exit
STEPS
}

check() {
  nothing_installed
}
