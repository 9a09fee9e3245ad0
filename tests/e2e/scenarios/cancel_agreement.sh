# Cancel on the agreement quits at once: no question, nothing installed.
steps() {
  cat <<'STEPS'
wait-window "Vellmar Development System, 2.0 Setup"
click "Vellmar Development System, 2.0 Setup" "Setup"
wait-window "Software Agreement"
click "Software Agreement" "Cancel"
expect-exit
STEPS
}

check() {
  nothing_installed
}
