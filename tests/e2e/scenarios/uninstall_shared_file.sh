# Two products share one system file, counted under SharedDLLs: uninstalling the first keeps
# it (count 1), uninstalling the second removes it and its count.
FRESH_PREFIX=1
ARGS=/VERYSILENT
EXTRA_DIRS=(OtherProduct)
SHARED='HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs'

shared_count() {
  { wine reg query "$SHARED" /v 'C:\Windows\System\vlm2core.dll' 2>/dev/null || true; } |
    tr -d '\r' | awk '/REG_DWORD/ {print $3}'
}

prepare() { real_archive; }
steps() { silent_run_ends 0; }

check() {
  [ "$(shared_count)" = 0x1 ] || fail "count after the first install: $(shared_count)"
  # The other product: its own media, folder and entry, and vlm2core.dll too.
  local other=$work/other code=0
  cp -r "$MEDIA" "$other"
  write_setup_inf "$other/setup.inf" 'Other Test Product' 'C:\OtherProduct\' vlm2core.dll
  wine "$other/setup.exe" /VERYSILENT >/dev/null 2>&1 || code=$?
  [ "$code" = 0 ] || fail "the other product's install ended with $code"
  [ "$(shared_count)" = 0x2 ] || fail "count after the second install: $(shared_count)"

  code=$(run_uninstaller /UNINSTALL /VERYSILENT)
  [ "$code" = 0 ] || fail "the first uninstall ended with $code"
  installed vlm2core.dll
  [ "$(shared_count)" = 0x1 ] || fail "count after the first uninstall: $(shared_count)"

  code=0
  wine "$C/OtherProduct/uninstall.exe" /UNINSTALL /VERYSILENT >/dev/null 2>&1 || code=$?
  [ "$code" = 0 ] || fail "the second uninstall ended with $code"
  absent "$SYS/vlm2core.dll"
  [ -z "$(shared_count)" ] || fail "count left after the last uninstall: $(shared_count)"
}
