# Sourced: Wine on a display, for the scripts and the e2e tests.
#   wine_env       a display (Xvfb when DISPLAY is unset) and a fresh-enough Wine prefix
#   start_display  a virtual display of our own, even when there is one already
#   winpath        the Windows name of a Unix path
# A display started here is stopped, and Wine with it, when the sourcing shell exits; a
# script that sets its own EXIT trap calls stop_display from it.

# The Windows name of a Unix path: by drive C: inside the prefix, else Wine's Z: drive.
winpath() {
  local p c
  p=$(realpath -m "$1")
  # Inside the prefix's drive C: by its C: name, as Windows programs know it there.
  c=$(realpath -m "${WINEPREFIX:-/nonexistent}/drive_c")
  if [[ $p == "$c"/* ]]; then
    p=${p#"$c"}
    echo "C:${p//\//\\}"
  else
    echo "Z:${p//\//\\}"
  fi
}

# An Xvfb display: Xvfb takes the first free number itself and writes it to -displayfd
# once it accepts clients, so nobody has to guess a number or poll for the socket.
start_display() {
  local fifo n=""
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  SETUP_XVFB_PID=$!
  read -r n <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$n" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  # The shell that started it stops it: a script it runs inherits the variables, not the job.
  SETUP_XVFB_SHELL=$$
  export DISPLAY=":$n" SETUP_XVFB_PID SETUP_XVFB_SHELL
  trap stop_display EXIT
}

stop_display() {
  [ -n "${SETUP_XVFB_PID:-}" ] && [ "${SETUP_XVFB_SHELL:-}" = $$ ] || return 0
  wineserver -k 2>/dev/null || true
  kill "$SETUP_XVFB_PID" 2>/dev/null || true
  SETUP_XVFB_PID=
}

wine_env() {
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEPREFIX="${WINEPREFIX:-$PWD/build/wineprefix}"
  [ -n "${DISPLAY:-}" ] || start_display || return 1
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    # A new prefix takes about 10 s; what has not ended in two minutes will not.
    timeout 120 wineboot -i >/dev/null 2>&1 || { echo "wineboot did not finish" >&2; return 1; }
    timeout 120 wineserver -w || { wineserver -k; echo "Wine did not settle" >&2; return 1; }
  fi
  # The classic system and desktop folders, where the installer copies its files and places
  # its shortcuts; a 64-bit prefix has neither.
  mkdir -p "$WINEPREFIX/drive_c/windows/system" "$WINEPREFIX/drive_c/windows/desktop"
  # This Wine build does not load its own fonts (MS Sans Serif, Tahoma, Marlett for the
  # caption buttons) from its data folder; links in the prefix's font folder make them visible.
  local fonts=$WINEPREFIX/drive_c/windows/Fonts f
  if [ -d /usr/share/wine/fonts ] && [ -d "$fonts" ]; then
    for f in /usr/share/wine/fonts/*; do
      [ -e "$fonts/${f##*/}" ] || ln -s "$f" "$fonts/"
    done
  fi
}

# The display's DPI (96 is 100 %, 144 is 150 %) for the programs started from now on in this
# prefix; Wine's own processes restart so that none keeps the old one.
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -k 2>/dev/null || true
  timeout 60 wineserver -w 2>/dev/null || true
}

# A copy of the current prefix at this DPI, made the current one; gone when the shell exits
# (after stop_display, for a shell that started a display).
use_prefix_at_dpi() {
  local copy
  copy=$(mktemp -d "${TMPDIR:-/tmp}/prefix-$1dpi.XXXXXX")
  cp -a "$WINEPREFIX/." "$copy/"
  SETUP_DPI_PREFIX=$copy
  trap 'WINEPREFIX=$SETUP_DPI_PREFIX wineserver -k 2>/dev/null || true; rm -rf "$SETUP_DPI_PREFIX"; stop_display' EXIT
  export WINEPREFIX=$copy
  set_dpi "$1"
}
