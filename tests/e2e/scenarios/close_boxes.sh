# Typing cannot alter the agreement. Closing the agreement with its close box leaves the
# backdrop with both buttons disabled; closing the backdrop as well ends the program.
steps() {
  cat <<'STEPS'
wait-window "Vellmar Development System, 2.0 Setup"
click "Vellmar Development System, 2.0 Setup" "Setup"
wait-window "Software Agreement"
type "Software Agreement" edit#1 "typed 42\r"
expect-text "Software Agreement" edit#1 "VELLMAR DEVELOPMENT SYSTEM 2.0 - TEST AGREEMENT\r\nYou may install this test media on any machine.\r\nLines of this file end with CR LF.\r\n"
close "Software Agreement"
expect-windows 1
expect-disabled "Vellmar Development System, 2.0 Setup" "Setup"
expect-disabled "Vellmar Development System, 2.0 Setup" "Cancel"
close "Vellmar Development System, 2.0 Setup"
expect-exit
STEPS
}

check() {
  nothing_installed
}
