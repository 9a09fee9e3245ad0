# A directory whose parent is missing ends a silent install with exit code 3, nothing
# installed, and the refusal in the log.
FRESH_PREFIX=1
ARGS='/SILENT /DIR=C:\No\Such\Dir /LOG=C:\setup.log'
prepare() { real_archive; }
steps() { silent_run_ends 3; }

check() {
  nothing_installed
  logged "$C/setup.log" 'The installation directory structure is not correct!' 'exit code 3'
}
