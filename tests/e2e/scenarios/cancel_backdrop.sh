# Cancel on the backdrop quits at once: no question, nothing installed.
steps() {
  cat <<'STEPS'
wait-window "Vellmar Development System, 2.0 Setup"
click "Vellmar Development System, 2.0 Setup" "Cancel"
expect-exit
STEPS
}

check() {
  nothing_installed
}
