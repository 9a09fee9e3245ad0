# Cancel on the backdrop ends the program with exit code 2.
FRESH_PREFIX=1
steps() {
  cat <<'STEPS'
wait-window "Vellmar Development System, 2.0 Setup"
click "Vellmar Development System, 2.0 Setup" "Cancel"
expect-exit
expect-exit-code 2
STEPS
}
check() { nothing_installed; }
