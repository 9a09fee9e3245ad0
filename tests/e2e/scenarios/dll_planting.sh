# DLLs a user drops beside setup.exe and zip.exe (as in a downloads folder), and later into
# the installation folder beside uninstall.exe, are never loaded: not through the walk to the
# end of an install with windows and the real archive, not by the uninstaller asking, not by
# the quiet uninstall. E2E_PLANTED_DLLS names them (tests/CMakeLists.txt says why these); Wine
# is told to prefer each from disk, as Windows does for any DLL that is not a KnownDLL. The
# stand-in leaves "<its name>.loaded" beside itself when loaded.
FRESH_PREFIX=1
[ -n "${E2E_PLANTED_DLLS:-}" ] || fail "E2E_PLANTED_DLLS names no DLL to plant"
IFS=, read -r -a PLANTED <<<"$E2E_PLANTED_DLLS"
export WINEDLLOVERRIDES="mscoree,mshtml=;$E2E_PLANTED_DLLS=n,b"

plant() {
  local name
  for name in "${PLANTED[@]}"; do cp "$E2E_PLANTED_DLL" "$1/$name.dll"; done
}

# No stand-in in this folder was loaded.
none_loaded() {
  local loaded
  loaded=$(find "$1" -maxdepth 1 -iname '*.loaded' -printf '%f ')
  [ -z "$loaded" ] || fail "planted DLLs loaded from $1: $loaded"
}

prepare() {
  [ -f "$E2E_PLANTED_DLL" ] || fail "no planted DLL at $E2E_PLANTED_DLL"
  real_archive
  plant "$MEDIA"
}

steps() {
  to_form
  install_defaults_and_finish
}

check() {
  finish_desktop # the archive runs on after setup; the desktop ends with it
  product_extracted
  none_loaded "$MEDIA"

  plant "$C/Vellmar2"
  # With windows: the question, answered No, leaves everything in place.
  cat >"$work/uninstall.steps" <<'STEPS'
expect-message "Uninstall" "*" "Yes,No"
answer No
expect-exit
expect-exit-code 2
STEPS
  run_driver "$work/uninstall.steps" "$C/Vellmar2/uninstall.exe" "$C/Vellmar2" ||
    fail "the uninstaller did not ask as expected"
  finish_desktop
  none_loaded "$C/Vellmar2"

  # Quietly: the product goes, the planted files stay as files a user added.
  local code
  code=$(run_uninstaller /UNINSTALL /VERYSILENT)
  [ "$code" = 4 ] || fail "the quiet uninstall ended with $code"
  absent "$C/Vellmar2/bin"
  absent "$C/Vellmar2/uninstall.exe"
  not_installed
  none_loaded "$C/Vellmar2"
}
