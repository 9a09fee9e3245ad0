#!/usr/bin/env bash
# Assembles the sample installation media in build/media with tools/mkmedia: the sample
# product (its programs from the Windows tree, its documents from media/product), the texts
# in media/, the system files setup.inf lists and the two desktop shortcuts. Safe to run
# again at any time; mkmedia swaps the new media in only when it is complete.
# MEDIA_SIGN_CERT (a .pfx) and MEDIA_SIGN_PASSWORD sign setup.exe and zip.exe. The media is
# also written as the release ZIP for download tools, build/vellmar-<version>.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
native=${MEDIA_NATIVE_BUILD:-build/native}
win=${MEDIA_WIN_BUILD:-build/win}
out=${MEDIA_OUT:-build/media}

need() {
  [ -f "$1" ] || { echo "make-media: missing $1 (run scripts/build.sh first)" >&2; exit 1; }
}
need "$native/tools/mkmedia"; need "$win/tools/zip.exe"; need "$win/setup.exe"
# The version of the top CMakeLists.txt, as the Windows tree was configured with it.
need "$win/version.txt"
version=$(cat "$win/version.txt")
release=${MEDIA_RELEASE_ZIP:-$(dirname "$out")/vellmar-$version.zip}

product=$(mktemp -d)
trap 'rm -rf "$product"' EXIT
mkdir -p "$product/bin"
for prog in vellmar dorvel; do
  need "$win/tools/product/$prog.exe"
  cp "$win/tools/product/$prog.exe" "$product/bin/"
done
cp -r media/product/. "$product/"

# Title, directory and system files come from the sample's setup.inf.
inf() { "$native/tools/mkmedia" --print-inf "$1" media/setup.inf; }
title=$(inf title)
installdir=$(inf install-dir)
sysfiles=()
while IFS= read -r name; do
  sysfiles+=(--system-file "$win/tools/sysfiles/$name")
done < <(inf system-files)
bin="${installdir%\\}\\bin"
sign=()
if [ -n "${MEDIA_SIGN_CERT:-}" ]; then
  sign=(--sign "$MEDIA_SIGN_CERT" --sign-password "${MEDIA_SIGN_PASSWORD:-}")
fi

"$native/tools/mkmedia" --out "$out" --product "$product" \
  --title "$title" --install-dir "$installdir" --eula media/eula.txt "${sysfiles[@]}" \
  --setup "$win/setup.exe" --stub "$win/tools/zip.exe" \
  --link1 "$bin\\vellmar.exe" --link1-description "Vellmar Development System 2.0" \
  --link1-workdir "$bin" \
  --link2 "$bin\\dorvel.exe" --link2-description "Dorvel 2.0 resource editor" \
  --link2-workdir "$bin" --version "$version" --publisher Vellmar "${sign[@]}" \
  --release-zip "$release" >/dev/null
echo "media: $out ($(ls "$out" | wc -l) files), release ZIP: $release"
