# Sourced: a display (Xvfb when there is none) and a fresh-enough Wine prefix in build/.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="${WINEPREFIX:-$PWD/build/wineprefix}"
if [ -z "${DISPLAY:-}" ]; then
  for n in 99 98 97 96; do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
      export SETUP_XVFB_PID=$!
      export DISPLAY=":$n"
      for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
      break
    fi
  done
  trap '[ -n "${SETUP_XVFB_PID:-}" ] && kill "$SETUP_XVFB_PID" 2>/dev/null; wineserver -k 2>/dev/null || true' EXIT
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
# The classic system and desktop folders, where the installer copies its files and places its
# shortcuts; a 64-bit prefix has neither.
mkdir -p "$WINEPREFIX/drive_c/windows/system" "$WINEPREFIX/drive_c/windows/desktop"
# This Wine build does not load its own fonts (MS Sans Serif, Tahoma, Marlett for the caption
# buttons) from its data folder; links in the prefix's font folder make them visible.
if [ -d /usr/share/wine/fonts ] && [ -d "$WINEPREFIX/drive_c/windows/Fonts" ]; then
  for f in /usr/share/wine/fonts/*; do
    [ -e "$WINEPREFIX/drive_c/windows/Fonts/${f##*/}" ] || ln -s "$f" "$WINEPREFIX/drive_c/windows/Fonts/"
  done
fi
