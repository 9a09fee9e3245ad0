#!/usr/bin/env bash
# Screenshots of every window of setup.exe, into build/screenshots/: the backdrop, the
# agreement, the directories form, the confirmation and the file-exists prompt. Run after
# scripts/build.sh. Uses its own display, Wine prefix and a Wine virtual desktop (which gives
# frames and captions); the e2e driver finds each window by caption and each button by text.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
exe=$root/build/win/platform/win32/setup.exe
E2E_DRIVER=$root/build/win/tests/e2e/e2e_driver.exe
out=$root/build/screenshots
for f in "$exe" "$E2E_DRIVER"; do
  [ -f "$f" ] || { echo "no $f: run scripts/build.sh first" >&2; exit 1; }
done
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
source tests/e2e/lib.sh

media=$(mktemp -d)
cleanup() {
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$media"
}
trap cleanup EXIT

# The sample media, as scripts/build.sh assembles it.
[ -f build/media/setup.inf ] || { echo "no build/media: run scripts/build.sh first" >&2; exit 1; }
cp -r build/media/. "$media/"
# The first listed file already present in the system directory brings up the prompt; nothing
# else of an earlier run is left, so the run takes the same path every time.
C=$WINEPREFIX/drive_c
mapfile -t inf < <(tr -d '\r' <"$media/setup.inf")
installdir=${inf[1]%\\}
rm -rf "$C/${installdir#[Cc]:\\}"
mkdir -p "$C/windows/system" "$C/windows/desktop"
for f in "${inf[@]:2}"; do rm -f "$C/windows/system/$f"; done
rm -f "$C/windows/desktop/Vellmar2.lnk" "$C/windows/desktop/Dorvel2.lnk"
printf 'an older copy\r\n' >"$C/windows/system/${inf[2]}"

shot() {
  local p
  p=$(winpath "$out/$1.bmp")
  printf 'screenshot "%s"\n' "${p//\\/\\\\}"  # the driver reads \\ as one backslash
}
steps=$media/shots.steps
{
  echo 'wait-window "Vellmar Development System, 2.0 Setup"'
  shot 1-backdrop
  echo 'click "Vellmar Development System, 2.0 Setup" "Setup"'
  echo 'wait-window "Software Agreement"'
  shot 2-agreement
  echo 'click "Software Agreement" "I Agree"'
  echo 'wait-window "Browse"'
  shot 3-setupform
  echo 'click "Browse" "Install!"'
  echo 'expect-message "Confirmation" "*" "Yes,No"'
  shot 4-confirmation
  echo 'answer Yes'
  echo 'wait-window "File Exists"'
  shot 5-fileexists
  echo 'click "File Exists" "No"'
  echo 'expect-message "setup" "*" "OK"'
  echo 'answer OK'
  echo 'expect-message "setup" "Setup Complete!!!" "OK"'
  echo 'answer OK'
  echo 'expect-exit'
} >"$steps"
run_driver "$steps" "$exe" "$media" --timeout 60 >"$media/driver.log" ||
  { cat "$media/driver.log" >&2; exit 1; }
finish_desktop
for bmp in "$out"/*.bmp; do
  convert "$bmp" "${bmp%.bmp}.png" && rm "$bmp"
  echo "${bmp%.bmp}.png"
done
