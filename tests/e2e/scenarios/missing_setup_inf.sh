# Without setup.inf the program says so and ends; no other window ever appears.
prepare() { rm "$MEDIA/setup.inf"; }

steps() {
  cat <<'STEPS'
expect-message "setup" "Could not open setup.inf!!!" "OK"
expect-windows 1
answer OK
expect-exit
STEPS
}

check() {
  not_installed
  absent "$C/Vellmar2"
  archive_not_started
}
