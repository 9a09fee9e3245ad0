#!/usr/bin/env bash
# Installs what is missing, builds, and runs setup.exe from the sample media under Wine in a
# virtual desktop, in its own prefix (build/demo-prefix).
#   With a display of your own: an interactive run; you click through the installer.
#   Without one: it runs on Xvfb and clicks through with the default answers, saving a
#   screenshot of every window to build/demo-screenshots/.
# At the end it prints what the installation left: system files, the installation folder
# and the desktop shortcuts with their targets.
# DEMO_KEEP=1 keeps what an earlier demo installed, so the file-exists prompts show up;
# DEMO_SKIP_BUILD=1 reuses the last build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
if [ "${DEMO_SKIP_BUILD:-0}" != 1 ]; then
  scripts/deps.sh
  scripts/build.sh
fi

interactive=0
[ -n "${DISPLAY:-}" ] && interactive=1
export WINEPREFIX="$root/build/demo-prefix"
source scripts/lib/walk.sh
# After walk.sh, whose own fail() this one replaces: the demo also stops Wine.
fail() {
  echo "demo: $*" >&2
  wineserver -k 2>/dev/null || true
  exit 1
}
wine_env

media=${DEMO_MEDIA:-$root/build/media}
shots=$root/build/demo-screenshots
mklnk=${DEMO_MKLNK:-$root/build/native/tools/mklnk}
C=$WINEPREFIX/drive_c
sysdir=$C/windows/system
desktop=$C/windows/desktop
[ -f "$media/setup.exe" ] || fail "$media/setup.exe is missing (build failed?)"
installdir=$(setup_inf install-dir "$media/setup.inf")
installdir=${installdir%\\}                   # C:\Vellmar2
installhost=$C/${installdir#[Cc]:\\}          # .../drive_c/Vellmar2
mapfile -t sysfiles < <(setup_inf system-files "$media/setup.inf")
[ "${DEMO_KEEP:-0}" = 1 ] || clear_install "$media"

# ---- the unattended run ----
# The setup windows are driven by the e2e driver: windows by caption, buttons by text.
E2E_DRIVER=$root/build/win/tests/e2e/e2e_driver.exe

run_unattended() {
  rm -rf "$shots"
  mkdir -p "$shots"
  echo "demo: running setup.exe on a virtual display; screenshots go to ${shots#$root/}/"
  [ -f "$E2E_DRIVER" ] || fail "no $E2E_DRIVER (run scripts/build.sh)"
  # The default answers; each target already present brings one file-exists prompt.
  local steps log f present=()
  for f in "${sysfiles[@]/#/$sysdir/}" "$desktop/Vellmar2.lnk" "$desktop/Dorvel2.lnk"; do
    [ -f "$f" ] || continue
    present+=(Yes)
  done
  steps=$(mktemp) log=$(mktemp)
  WALK_SHOTS=$shots walk_defaults "${present[@]}" >"$steps"
  run_driver "$steps" "$media/setup.exe" "$media" --timeout 60 >"$log" ||
    { cat "$log" >&2; fail "the installer did not run as expected"; }
  finish_desktop  # the archive goes on after setup has quit
  rm -f "$steps" "$log"
  local bmp
  for bmp in "$shots"/*.bmp; do convert "$bmp" "${bmp%.bmp}.png" && rm "$bmp"; done

  # The first shortcut, opened as a user would: Wine's shell follows the link.
  if [ -f "$desktop/Vellmar2.lnk" ]; then
    (cd "$media" && exec wine start /wait 'c:\windows\desktop\Vellmar2.lnk') >/dev/null 2>&1 &
    local opened=""
    for _ in $(seq 150); do
      opened=$(timeout 10 xdotool search --onlyvisible --name '^Vellmar Development Environment$' 2>/dev/null |
        tail -n 1) && [ -n "$opened" ] && break
      sleep 0.2
    done
    if [ -n "$opened" ]; then
      sleep 0.5
      import -window root "$shots/$(printf '%02d' $(($(ls "$shots" | wc -l) + 1)))-vellmar-from-shortcut.png"
      timeout 10 xdotool windowclose "$opened" 2>/dev/null || wineserver -k
    else
      echo "demo: the Vellmar2 shortcut did not start its program" >&2
    fi
  fi
  timeout 30 wineserver -w || wineserver -k
}

if [ "$interactive" = 1 ]; then
  echo "demo: starting setup.exe in a Wine virtual desktop; click through it, then close it"
  (cd "$media" && wine explorer /desktop=setup,1024x768 setup.exe) || true
  timeout 120 wineserver -w || true  # the archive may still be extracting
else
  run_unattended
fi

# ---- what the installation left ----
echo
echo "== System files in C:\\windows\\system"
for f in "${sysfiles[@]}"; do
  if [ -f "$sysdir/$f" ]; then
    printf '  %-14s %8s bytes\n' "$f" "$(stat -c %s "$sysdir/$f")"
  else
    printf '  %-14s missing\n' "$f"
  fi
done
echo "== $installdir\\"
if [ -d "$installhost" ]; then
  (cd "$installhost" && find . -mindepth 1 | sort | while read -r p; do
    rel=${p#./}
    if [ -d "$p" ]; then
      printf '  %s\\\n' "${rel//\//\\}"
    else
      printf '  %-24s %8s bytes\n' "${rel//\//\\}" "$(stat -c %s "$p")"
    fi
  done)
else
  echo "  (not created)"
fi
echo "== Desktop shortcuts in c:\\windows\\desktop"
found=0
for l in "$desktop"/*.lnk; do
  [ -f "$l" ] || continue
  found=1
  echo "  $(basename "$l")"
  "$mklnk" read "$l" | sed 's/^/    /'
done
[ "$found" = 1 ] || echo "  (none)"
[ "$interactive" = 1 ] || echo "Screenshots: ${shots#$root/}/ ($(ls "$shots" | wc -l) files)"
