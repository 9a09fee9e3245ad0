# A silent install decides about the sample media's own versioned DLLs by their version
# resources: a present velrt20.dll of a later build stays, with /OVERWRITE too, and the log
# and report name it; a present velgfx20.dll of an earlier build is replaced without it.
FRESH_PREFIX=1
ARGS='/VERYSILENT /LOG="C:\versions.log"'

# A copy of a media DLL whose file version is 2.0.0.<build>: the build word of its
# VS_FIXEDFILEINFO rewritten, the rest byte for byte.
with_build() {
  python3 - "$1" "$2" "$3" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.find(struct.pack("<I", 0xFEEF04BD))
assert at > 0 and data.find(struct.pack("<I", 0xFEEF04BD), at + 1) < 0, "one fixed part"
assert struct.unpack_from("<II", data, at + 8) == (0x20000, 7), "media DLL is not 2.0.0.7"
struct.pack_into("<I", data, at + 12, int(sys.argv[3]))
open(sys.argv[2], "wb").write(data)
PY
}

prepare() {
  from_release_zip
  with_build "$work/unpacked/velrt20.dll" "$SYS/velrt20.dll" 9
  with_build "$work/unpacked/velgfx20.dll" "$SYS/velgfx20.dll" 3
  cp "$SYS/velrt20.dll" "$work/velrt20.later"
}
steps() { silent_run_ends 0; }

check() {
  local kept='C:\Windows\System\velrt20.dll was kept: its version 2.0.0.9 is newer than setup'"'"'s 2.0.0.7.'
  same_bytes "$work/velrt20.later" "$SYS/velrt20.dll"
  same_bytes "$work/unpacked/velgfx20.dll" "$SYS/velgfx20.dll"
  same_bytes "$work/unpacked/velio20.dll" "$SYS/velio20.dll"
  logged "$C/versions.log" 'file velrt20.dll -> C:\Windows\System\velrt20.dll' \
    "  present, version 2.0.0.9, newer than setup's 2.0.0.7: kept" "report: Setup Complete!!!|$kept" \
    "  present, version 2.0.0.3, older than setup's 2.0.0.7: replaced by version" 'exit code 0'

  # Again with /OVERWRITE: the later build still stays; the same version is replaced.
  local code=0
  wine "$LAUNCH" /VERYSILENT /OVERWRITE '/LOG=C:\versions2.log' >/dev/null 2>&1 || code=$?
  [ "$code" = 0 ] || fail "the run with /OVERWRITE ended with $code"
  same_bytes "$work/velrt20.later" "$SYS/velrt20.dll"
  same_bytes "$work/unpacked/velgfx20.dll" "$SYS/velgfx20.dll"
  logged "$C/versions2.log" "  present, version 2.0.0.9, newer than setup's 2.0.0.7: kept" "$kept" \
    '  present; answer Yes to All, given by the /OVERWRITE switch' 'exit code 0'
}
