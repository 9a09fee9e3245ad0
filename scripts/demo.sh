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
source scripts/winenv.sh

media=${DEMO_MEDIA:-$root/build/media}
shots=$root/build/demo-screenshots
mklnk=${DEMO_MKLNK:-$root/build/native/tools/mklnk}
C=$WINEPREFIX/drive_c
sysdir=$C/windows/system
desktop=$C/windows/desktop
[ -f "$media/setup.exe" ] || { echo "demo: $media/setup.exe is missing (build failed?)" >&2; exit 1; }
mapfile -t inf < <(tr -d '\r' <"$media/setup.inf")
installdir=${inf[1]%\\}                       # C:\Vellmar2
installhost=$C/${installdir#[Cc]:\\}          # .../drive_c/Vellmar2
sysfiles=("${inf[@]:2}")

# Wine's prefix has no classic system folder; the installer copies its files there.
mkdir -p "$sysdir" "$desktop"
if [ "${DEMO_KEEP:-0}" != 1 ]; then
  rm -rf "$installhost"
  for f in "${sysfiles[@]}"; do rm -f "$sysdir/$f"; done
  rm -f "$desktop/Vellmar2.lnk" "$desktop/Dorvel2.lnk"
fi

# ---- helpers for the unattended run ----
step=0
fail() {
  echo "demo: $*" >&2
  [ -n "${DISPLAY:-}" ] && import -window root "$shots/99-failure.png" 2>/dev/null &&
    echo "demo: the screen at that moment: $shots/99-failure.png" >&2
  echo "demo: windows on screen:" >&2
  xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do
    echo "  $(xdotool getwindowname "$w" 2>/dev/null)" >&2
  done
  wineserver -k 2>/dev/null || true
  exit 1
}
# The visible window whose title is exactly $1 (the newest one), or nothing.
find_window() {
  local re
  re=$(printf '%s' "$1" | sed 's/[][\.*^$(){}?+|/]/\\&/g')
  { xdotool search --onlyvisible --name "^$re\$" 2>/dev/null || true; } | tail -n 1
}
# Waits up to $2 seconds (default 30) for a window titled $1; prints its id.
wait_window() {
  local id
  for _ in $(seq $((${2:-30} * 5))); do
    id=$(find_window "$1")
    [ -n "$id" ] && { sleep 0.5; echo "$id"; return 0; }  # let it finish drawing
    sleep 0.2
  done
  return 1
}
wait_gone() {
  for _ in $(seq $((${2:-30} * 5))); do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
    sleep 0.2
  done
  return 1
}
shot() {
  step=$((step + 1))
  local file
  file=$(printf '%s/%02d-%s.png' "$shots" "$step" "$1")
  import -window root "$file"
  echo "  screenshot: ${file#$root/}"
}
# x, y, width, height of a window on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}
# Clicks at client point ($3, $4) of window $1 whose client area is $2 ("WxH"): Wine draws
# the frame inside the window, so the client area sits at the bottom, centred sideways.
click_client() {
  local x y w h cw ch border
  read -r x y w h < <(geometry "$1")
  cw=${2%x*} ch=${2#*x}
  border=$(((w - cw) / 2))
  xdotool mousemove $((x + border + $3)) $((y + h - border - ch + $4)) click 1
}
# Clicks a window's caption so it is the active one, then presses a key.
key_to() {
  local x y w h
  read -r x y w h < <(geometry "$1")
  xdotool mousemove $((x + w / 2)) $((y + 8)) click 1
  sleep 0.2
  xdotool key "$2"
}

run_unattended() {
  rm -rf "$shots"
  mkdir -p "$shots"
  echo "demo: running setup.exe on a virtual display; screenshots go to ${shots#$root/}/"
  (cd "$media" && exec wine explorer /desktop=setup,1024x768 setup.exe) >/dev/null 2>&1 &
  local id notice

  id=$(wait_window "Vellmar Development System, 2.0 Setup" 60) ||
    fail "the installer's main window did not appear"
  shot setup
  xdotool mousemove 1000 700  # keep the pointer off the buttons
  key_to "$id" space          # Setup holds the focus
  id=$(wait_window "Software Agreement") || fail "the agreement did not appear after Setup"
  shot agreement
  click_client "$id" 444x316 $((88 + 48)) $((264 + 12))  # I Agree
  id=$(wait_window "Browse") || fail "the directories form did not appear after I Agree"
  shot directories
  click_client "$id" 443x251 $((56 + 72)) $((216 + 12))  # Install!
  id=$(wait_window "Confirmation") || fail "no confirmation after Install!"
  shot confirmation
  key_to "$id" Return  # Yes
  wait_gone "$id" 10 || fail "the confirmation did not close"

  # From here on: a prompt for each file present already (only when an earlier install is
  # kept; system files first, shortcuts after the archive has started), the archive notice,
  # the archive's own window beside the installer, and the completion message.
  local notice_done=0 archive="" done_box=""
  for _ in $(seq 600); do
    if [ -z "$archive" ]; then
      archive=$(find_window "Vellmar Development System 2.0 - Archive")
      if [ -n "$archive" ]; then
        shot archive
        # Let it finish before answering the installer, so no click lands on its window.
        wait_gone "$archive" 60 || fail "the archive did not finish within a minute"
        continue
      fi
    fi
    id=$(find_window "File Exists")
    if [ -n "$id" ]; then
      sleep 0.5
      shot file-exists
      key_to "$id" space  # Yes holds the focus
      wait_gone "$id" 10 || fail "the file-exists prompt did not close"
      continue
    fi
    id=$(find_window "setup")
    if [ -n "$id" ] && [ "$notice_done" = 0 ]; then
      sleep 0.5
      shot archive-notice
      key_to "$id" Return
      wait_gone "$id" 10 || fail "the archive notice did not close"
      notice_done=1
    elif [ -n "$id" ]; then
      # Completion comes at once; give the archive a moment to show its window first.
      if [ -n "$archive" ] || [ -f "$installhost/bin/vellmar.exe" ]; then
        done_box=$id
        break
      fi
    fi
    sleep 0.1
  done
  [ "$notice_done" = 1 ] || fail "the archive notice did not appear"
  [ -n "$done_box" ] || fail "\"Setup Complete!!!\" did not appear"
  sleep 0.5
  shot setup-complete
  key_to "$done_box" Return
  wait_gone "$done_box" 10 || fail "the completion message did not close"

  # The first shortcut, opened as a user would: Wine's shell follows the link.
  if [ -f "$desktop/Vellmar2.lnk" ]; then
    (cd "$media" && exec wine explorer /desktop=setup,1024x768 start 'c:\windows\desktop\Vellmar2.lnk') \
      >/dev/null 2>&1 &
    if id=$(wait_window "Vellmar Development Environment" 30); then
      shot vellmar-from-shortcut
      key_to "$id" Return
      wait_gone "$id" 10 || true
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
