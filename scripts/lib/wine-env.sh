# Sourced by scripts/test and scripts/demo: a private Wine prefix under the
# build folder and a display to run the programs on.
#   lumo_wine_env BUILD_DIR [want_xvfb]
# exports WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES, DISPLAY; starts Xvfb when
# there is no display (or when LUMO_FORCE_XVFB=1) and records its pid in
# LUMO_XVFB_PID for lumo_wine_stop.
# Windows are unmanaged unless LUMO_WINE_MANAGED=Y: on Xvfb an unmanaged
# window closes without a 2 s stall, but on a desktop the window manager must
# keep the panels above the main window. The choice is written each time, so
# a demo on a desktop leaves nothing behind for the tests.

LUMO_WINE_ENV_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

lumo_wine_env() {
  local build="$1"
  export WINEPREFIX="$build/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEARCH=win64
  LUMO_XVFB_PID=
  if [ -z "${DISPLAY:-}" ] || [ "${LUMO_FORCE_XVFB:-0}" = 1 ]; then
    local n
    for n in $(seq 91 139); do
      if [ -e "/tmp/.X$n-lock" ]; then
        # A lock whose server is gone is stale; anything else is taken.
        local owner
        owner=$(tr -d ' ' <"/tmp/.X$n-lock" 2>/dev/null)
        if [ -n "$owner" ] && kill -0 "$owner" 2>/dev/null; then continue; fi
        rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"
      elif [ -e "/tmp/.X11-unix/X$n" ]; then
        rm -f "/tmp/.X11-unix/X$n"
      fi
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      LUMO_XVFB_PID=$!
      export DISPLAY=":$n"
      export XENVIRONMENT="$LUMO_WINE_ENV_DIR/xresources"
      break
    done
    local i
    for i in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break
      sleep 0.1
    done
  fi
  # DISPLAY must be set before the first wine command of a prefix: a wine
  # started without it leaves window creation failing for that server's life.
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 </dev/null || true
    wineserver -w
    wineserver -w
  fi
  lumo_wine_caption_font
  # A persistent, warmed server: otherwise every test pays the start-up.
  # Its output goes nowhere: a server that outlives the script would otherwise
  # hold the caller's terminal or pipe open. One that already runs for this
  # prefix (it says so and fails) is just as good.
  [ -n "${LUMO_WINE_NO_SERVER:-}" ] || wineserver -p >/dev/null 2>&1 </dev/null || true
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "${LUMO_WINE_MANAGED:-N}" /f \
    >/dev/null 2>&1 </dev/null || true
  lumo_wine_local_data_server
}

# Wine draws the signs of the caption buttons (close, minimise, maximise)
# with the Marlett font it ships, but Debian's packaging leaves that font
# where Wine does not look: without it the buttons read "0 1 r". The prefix
# gets its own copy (a prefix made earlier gets it the next time too).
lumo_wine_caption_font() {
  local font fonts="$WINEPREFIX/drive_c/windows/Fonts"
  [ -f "$fonts/marlett.ttf" ] && return 0
  for font in /usr/share/wine/fonts/marlett.ttf /usr/lib/wine/fonts/marlett.ttf; do
    if [ -f "$font" ]; then
      mkdir -p "$fonts" && cp "$font" "$fonts/marlett.ttf"
      return 0
    fi
  done
  echo "wine: no marlett.ttf found; caption buttons will show letters" >&2
}

# Lumovant's data-server addresses in this prefix point at a closed port on
# this machine: tests and the demo never reach out to the vendor's server
# (a test that needs one starts its own and sets them for its run).
LUMO_DATA_SERVER_OFF="127.0.0.1:1"
lumo_wine_local_data_server() {
  local v
  for v in ServerAddress ServerHostName; do
    wine reg add 'HKCU\Software\Lumova\Lumovant' /v "$v" /t REG_SZ /d "$LUMO_DATA_SERVER_OFF" /f \
      >/dev/null 2>&1 </dev/null || true
    # The updater's update server likewise (its settings are the machine's,
    # in the 32-bit view); its own tests point it at their server.
    wine reg add 'HKLM\Software\Wow6432Node\Brisko\Brisko' /v "$v" /t REG_SZ /d "$LUMO_DATA_SERVER_OFF" /f \
      >/dev/null 2>&1 </dev/null || true
  done
}

# The prefix of lumo_wine_env made ready as the template that the parallel
# tiers copy (tools/winworld.py), with no warm server left in it: the settings
# go in through a passing server, which writes the registry out as it ends.
# Exports LUMO_PREFIX_TEMPLATE and the same variables as lumo_wine_env.
#   lumo_wine_template BUILD_DIR
lumo_wine_template() {
  LUMO_WINE_NO_SERVER=1 lumo_wine_env "$1"
  wineserver -w
  export LUMO_PREFIX_TEMPLATE="$WINEPREFIX"
}

lumo_wine_stop() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "${LUMO_XVFB_PID:-}" ]; then
    kill "$LUMO_XVFB_PID" >/dev/null 2>&1 || true
    wait "$LUMO_XVFB_PID" 2>/dev/null || true
  fi
}
