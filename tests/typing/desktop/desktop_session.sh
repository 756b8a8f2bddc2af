#!/usr/bin/env bash
# Runs a desktop typing test in a session of its own: a temporary HOME (set
# before anything starts, so that nothing sees the real one), a private
# session bus, Xvfb on a free display, and with "ime" an IBus daemon of its
# own with a component folder of its own ($ZENTREL_IME's; "panel" adds IBus's panel,
# "unikey" the panel and the machine's Unikey engine). Never the real display, bus, IBus
# or other engines installed on the machine. Exits 77 (skipped, with the
# reason printed) where a piece cannot start or the test skipped itself.
#   desktop_session.sh tap|ime|panel|unikey TEST_PROGRAM [ARGS...]
set -euo pipefail
mode=$1
shift

if [ -z "${ZENTREL_DESKTOP_SCRATCH:-}" ]; then
  for tool in Xvfb dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
  done
  if { [ "$mode" != tap ] && ! command -v ibus-daemon >/dev/null; } ||
    { [ "$mode" != ime ] && [ "$mode" != tap ] && [ ! -x /usr/libexec/ibus-ui-gtk3 ]; }; then
    echo "SKIPPED: ibus-daemon or its panel (ibus-ui-gtk3) is not installed"
    exit 77
  fi
  if [ "$mode" = unikey ] && [ ! -f /usr/share/ibus/component/unikey.xml ]; then
    echo "SKIPPED: the Unikey engine (ibus-unikey) is not installed"
    exit 77
  fi
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  export ZENTREL_DESKTOP_SCRATCH="$scratch"
  export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_DATA_HOME="$scratch/home/.local/share"
  export XDG_CACHE_HOME="$scratch/home/.cache" XDG_RUNTIME_DIR="$scratch/run" GSETTINGS_BACKEND=keyfile
  unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE IBUS_ADDRESS QT_IM_MODULE GTK_IM_MODULE XMODIFIERS
  # IBus's panel and the window share IBus's settings as on a desktop: through dconf, in the temporary HOME.
  [ "$mode" = panel ] || [ "$mode" = unikey ] && export GSETTINGS_BACKEND=dconf
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  set +e
  dbus-run-session -- "$0" "$mode" "$@"
  status=$?
  set -e
  exit $status
fi

scratch=$ZENTREL_DESKTOP_SCRATCH
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

# -noreset: a server that resets when its last client leaves refuses whoever
# connects meanwhile (a test's window started just then).
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
pids+=($!)
for _ in $(seq 200); do
  [ -s "$scratch/display" ] && break
  sleep 0.05
done
if [ ! -s "$scratch/display" ]; then
  echo "SKIPPED: Xvfb did not start"
  cat "$scratch/xvfb.log"
  exit 77
fi
export DISPLAY=":$(cat "$scratch/display")"
# Qt windows show their accessibility tree and use the X11 platform.
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
# The accessibility bus, started here so that it ends with the session.
launcher=/usr/libexec/at-spi-bus-launcher
if [ -x "$launcher" ]; then
  "$launcher" --launch-immediately --a11y=1 >"$scratch/a11y.log" 2>&1 &
  pids+=($!)
fi

if [ "$mode" != tap ]; then
  # IBus reads engines only from a folder of this session: an engine that
  # the machine has installed is not one that the tests put there.
  mkdir -p "$scratch/components"
  export IBUS_COMPONENT_PATH="$scratch/components"
  [ -z "${ZENTREL_IME:-}" ] || "$ZENTREL_IME" --xml >"$scratch/components/zentrel.xml"
  panel=disable
  case "$mode" in panel | unikey) panel=default && cp /usr/share/ibus/component/{simple,gtkpanel}.xml "$scratch/components/" ;; esac
  [ "$mode" != unikey ] || { cp /usr/share/ibus/component/unikey.xml "$scratch/components/" && export ZENTREL_IBUS_UNIKEY=1; }
  export IBUS_ADDRESS="unix:path=$scratch/ibus.socket"
  # The test starts the same daemon again, as a new session would.
  export ZENTREL_IBUS_DAEMON="ibus-daemon --address=$IBUS_ADDRESS --panel=$panel --emoji-extension=disable --config=disable --cache=none"
  $ZENTREL_IBUS_DAEMON 2>"$scratch/ibus.log" &
  pids+=($!)
  echo $! >"$scratch/ibus-daemon.pid"
  for _ in $(seq 200); do
    [ -S "$scratch/ibus.socket" ] && break
    sleep 0.05
  done
  if [ ! -S "$scratch/ibus.socket" ]; then
    echo "SKIPPED: the IBus daemon did not start"
    exit 77
  fi
fi

# Through a file: what the test starts detached must not hold our output open.
set +e
"$@" >"$scratch/test.log" 2>&1
status=$?
set -e
cat "$scratch/test.log"
if [ "$status" -eq 0 ] && grep -q '^\[  SKIPPED \]' "$scratch/test.log"; then
  exit 77
fi
exit "$status"
