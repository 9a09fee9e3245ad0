#!/usr/bin/env bash
# Assembles the sample installation media in build/media from media/ and the built tools:
# setup.inf, eula.txt, the system files it lists, the two desktop shortcuts and zip.exe
# (the archive stub with the sample product packed onto it). Safe to run again at any time.
set -euo pipefail
cd "$(dirname "$0")/.."
native=${MEDIA_NATIVE_BUILD:-build/native}
win=${MEDIA_WIN_BUILD:-build/win}
out=${MEDIA_OUT:-build/media}

need() {
  [ -f "$1" ] || { echo "make-media: missing $1 (run scripts/build.sh first)" >&2; exit 1; }
}
mklnk=$native/tools/mklnk
mkarchive=$native/tools/mkarchive
need "$mklnk"; need "$mkarchive"; need "$win/tools/zip.exe"

# Build next to the old media, then swap, so a failure never leaves half a media folder.
stage=$(mktemp -d "${out%/}.new.XXXXXX")
product=$stage.product
trap 'rm -rf "$stage" "$product"' EXIT

cp media/setup.inf media/eula.txt "$stage/"

# The system files are the names from line 3 on of setup.inf, built in the Windows tree.
mapfile -t lines < <(tr -d '\r' < media/setup.inf)
installdir=${lines[1]}
for name in "${lines[@]:2}"; do
  need "$win/tools/sysfiles/$name"
  cp "$win/tools/sysfiles/$name" "$stage/$name"
done

# Shortcuts point into the default installation directory; they are copied to the desktop.
installdir=${installdir%\\}
"$mklnk" write "$stage/vellma~1.lnk" "$installdir\\bin\\vellmar.exe" \
  --description "Vellmar Development System 2.0" --workdir "$installdir\\bin" \
  --link-folder 'c:\windows\desktop'
"$mklnk" write "$stage/vellma~2.lnk" "$installdir\\bin\\dorvel.exe" \
  --description "Dorvel 2.0 resource editor" --workdir "$installdir\\bin" \
  --link-folder 'c:\windows\desktop'

# The product the archive carries: its programs from the Windows tree, its documents here.
mkdir -p "$product/bin"
for prog in vellmar dorvel; do
  need "$win/tools/product/$prog.exe"
  cp "$win/tools/product/$prog.exe" "$product/bin/"
done
cp -r media/product/. "$product/"
"$mkarchive" "$win/tools/zip.exe" "$product" "$stage/zip.exe" >/dev/null
"$mkarchive" --list "$stage/zip.exe" >/dev/null

# The installer itself, so the folder is a complete media to start setup.exe from.
if [ -f "$win/platform/win32/setup.exe" ]; then
  cp "$win/platform/win32/setup.exe" "$stage/"
else
  echo "make-media: no setup.exe built yet; the media has everything else" >&2
fi

rm -rf "$out"
mv "$stage" "$out"
chmod 755 "$out"
echo "media: $out ($(ls "$out" | wc -l) files)"
