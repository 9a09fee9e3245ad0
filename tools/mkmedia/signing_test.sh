#!/usr/bin/env bash
# Builds the sample media signed with a throwaway self-signed certificate made here, then
# checks both signatures with osslsigncode, the archive with unzip and 7z, and that the
# signed zip.exe still extracts under Wine (the signature lies behind the archive).
# Needs both trees built; run from the repository root (ctest does).
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" \
  -days 1 -subj "/CN=Media signing test" 2>/dev/null
openssl pkcs12 -export -out "$work/cert.pfx" -inkey "$work/key.pem" -in "$work/cert.pem" \
  -passout pass:throwaway

MEDIA_OUT=$work/media MEDIA_SIGN_CERT=$work/cert.pfx MEDIA_SIGN_PASSWORD=throwaway \
  scripts/make-media.sh >/dev/null
for exe in setup.exe zip.exe; do
  osslsigncode verify -CAfile "$work/cert.pem" -in "$work/media/$exe" >"$work/verify.txt" 2>&1 ||
    { cat "$work/verify.txt"; echo "FAIL: $exe is not validly signed" >&2; exit 1; }
done
unzip -tqq "$work/media/zip.exe"
7z t "$work/media/zip.exe" >/dev/null

target="Z:$(echo "$work/installed" | tr / '\\')"
wine "$work/media/zip.exe" "$target" -directories -overwrite || {
  echo "FAIL: the signed zip.exe ended with $?" >&2; exit 1; }
[ -f "$work/installed/bin/vellmar.exe" ] && [ -f "$work/installed/doc/readme.txt" ] ||
  { echo "FAIL: the signed zip.exe did not extract the product" >&2; exit 1; }
echo "signed media verified"
