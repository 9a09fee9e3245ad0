# Without setup.inf a silent install cannot start: exit code 1.
FRESH_PREFIX=1
ARGS=/VERYSILENT
prepare() {
  real_archive
  rm "$MEDIA/setup.inf"
}
steps() { silent_run_ends 1; }
check() { nothing_installed; }
