# Started by its full path from another folder, with windows: the backdrop shows the media's
# title, not "Could not open setup.inf!!!".
FRESH_PREFIX=1
prepare() { START_IN=$C; }

steps() {
  cat <<'STEPS'
wait-window "Vellmar Development System, 2.0 Setup"
expect-text "Vellmar Development System, 2.0 Setup" any-static "Vellmar Development System 2.0 (test media)"
click "Vellmar Development System, 2.0 Setup" "Cancel"
expect-exit
expect-exit-code 2
STEPS
}

check() { nothing_installed; }
