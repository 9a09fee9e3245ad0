#!/usr/bin/env bash
# Screenshots of every window of setup.exe, into build/screenshots/: the backdrop, the
# agreement, the directories form, the confirmation and the file-exists prompt. Run after
# scripts/build.sh. Usage: screenshots.sh [DPI] -- at another DPI than 96 (144 is 150 %),
# into build/screenshots/DPIdpi/. Uses its own display, Wine prefix and a Wine virtual desktop (which gives
# frames and captions); the e2e driver finds each window by caption and each button by text.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
exe=$root/build/win/setup.exe
E2E_DRIVER=$root/build/win/tests/e2e/e2e_driver.exe
dpi=${1:-96}
[[ $dpi =~ ^[0-9]+$ ]] || { echo "usage: $0 [DPI]" >&2; exit 2; }
out=$root/build/screenshots
[ "$dpi" = 96 ] || out=$out/${dpi}dpi
for f in "$exe" "$E2E_DRIVER"; do
  [ -f "$f" ] || { echo "no $f: run scripts/build.sh first" >&2; exit 1; }
done
# The sample media, as scripts/build.sh assembles it.
[ -f build/media/setup.inf ] || { echo "no build/media: run scripts/build.sh first" >&2; exit 1; }
mkdir -p "$out"

export WINEPREFIX=$root/build/screenshots-wineprefix
source scripts/lib/walk.sh
# A display of our own, so no other window gets into the pictures.
start_display
wine_env
set_dpi "$dpi"

media=$(mktemp -d)
cleanup() {
  stop_display
  rm -rf "$media"
}
trap cleanup EXIT

cp -r build/media/. "$media/"
# The first listed file already present in the system directory brings up the prompt; nothing
# else of an earlier run is left, so the run takes the same path every time.
clear_install "$media"
first=$(setup_inf system-files "$media/setup.inf" | head -n 1)
printf 'an older copy\r\n' >"$WINEPREFIX/drive_c/windows/system/$first"

walk_shot_name() {
  case $2 in
    setup) echo 1-backdrop ;;
    agreement) echo 2-agreement ;;
    directories) echo 3-setupform ;;
    confirmation) echo 4-confirmation ;;
    file-exists) echo 5-fileexists ;;
  esac
}
steps=$media/shots.steps
WALK_SHOTS=$out walk_defaults No >"$steps"
cp "$exe" "$media/setup.exe"  # setup finds its media beside itself
run_driver "$steps" "$media/setup.exe" "$media" --timeout 60 >"$media/driver.log" ||
  { cat "$media/driver.log" >&2; exit 1; }
finish_desktop
for bmp in "$out"/*.bmp; do
  convert "$bmp" "${bmp%.bmp}.png" && rm "$bmp"
  echo "${bmp%.bmp}.png"
done
