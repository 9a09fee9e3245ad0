#!/usr/bin/env bash
# Screenshots of every window of setup.exe, into build/screenshots/: the backdrop, the
# agreement, the directories form, the confirmation and the file-exists prompt. Run after
# scripts/build.sh. Uses its own display, Wine prefix and a Wine virtual desktop (which gives
# frames and captions), and drives the installer with the keyboard as a user would.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
exe=$root/build/win/platform/win32/setup.exe
out=$root/build/screenshots
[ -f "$exe" ] || { echo "no $exe: run scripts/build.sh first" >&2; exit 1; }
mkdir -p "$out"

# A display of our own, so no other window gets into the pictures.
for n in $(seq 140 160); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    break
  fi
done
[ -n "${xvfb:-}" ] || { echo "no free display number" >&2; exit 1; }
export WINEPREFIX=$root/build/screenshots-wineprefix
source scripts/winenv.sh

media=$(mktemp -d)
cleanup() {
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$media"
}
trap cleanup EXIT

# The sample media: the project's own if built, else a small one made here.
if [ -f build/media/setup.inf ]; then
  cp -r build/media/. "$media/"
else
  printf 'Vellmar Development System, Version 2.0\r\nC:\\Vellmar2\\\r\ndll1.dll\r\n' >"$media/setup.inf"
  {
    printf 'SOFTWARE AGREEMENT\r\n\r\n'
    printf 'Please read this agreement carefully before you install the product. By choosing '
    printf 'I Agree you accept all of its terms; if you do not accept them, choose Cancel.\r\n\r\n'
    printf '1. You may install and use one copy of the product on one computer.\r\n'
    printf '2. You may not rent, lend or resell the product.\r\n'
    printf '3. The product comes as it is, without any warranty.\r\n'
  } >"$media/eula.txt"
  printf 'sample system library\r\n' >"$media/dll1.dll"
fi
# The first listed file already present in the system directory brings up the prompt.
first=$(sed -n 3p "$media/setup.inf" | tr -d '\r' | sed 's/^ *//;s/ *$//')
mkdir -p "$WINEPREFIX/drive_c/windows/system"
printf 'an older copy\r\n' >"$WINEPREFIX/drive_c/windows/system/$first"

snapshot() { import -window root png:- | md5sum | cut -d' ' -f1; }
# Waits until the screen has changed from $1 and then stays still for a moment.
settle() {
  local before=$1 now last=""
  for _ in $(seq 60); do
    sleep 0.5
    now=$(snapshot)
    if [ "$now" != "$before" ] && [ "$now" = "$last" ]; then return 0; fi
    last=$now
  done
  echo "the screen did not change as expected" >&2
  return 1
}
shot() { import -window root "$out/$1.png"; echo "$out/$1.png"; }
press() {
  local before
  before=$(snapshot)
  xdotool key --delay 150 "$@"
  settle "$before"
}

cd "$media"
blank=$(snapshot)
wine explorer /desktop=shots,1024x768 "$exe" >/dev/null 2>&1 &
settle "$blank"
desktop=$(xdotool search --name 'Wine desktop' | head -1)
xdotool windowfocus "$desktop" 2>/dev/null || true
shot 1-backdrop
press Return # Setup
shot 2-agreement
press Tab Return # I Agree
shot 3-setupform
press Tab Tab Return # Install!
shot 4-confirmation
press Return # Yes
shot 5-fileexists
