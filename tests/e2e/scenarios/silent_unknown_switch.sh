# An unknown switch: exit code 1 and nothing installed.
FRESH_PREFIX=1
ARGS='/VERYSILENT /FAST'
prepare() { real_archive; }
steps() { silent_run_ends 1; }
check() { nothing_installed; }
