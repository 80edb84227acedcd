#!/usr/bin/env bash
# The game on GNOME's compositor, mutter, headless, with XWayland: the main
# window centred by its frame over ten starts; each modal dialog centred,
# deaf to a close request, back from a minimise when the main window is
# activated, its size kept on a full-screen or maximise request; the main
# window too; F1 brings an open help window in front of the game. Then the
# game as a native Wayland client: mutter's Alt+F4 (a close request) on the
# Level Options dialog changes nothing, and on the main window ends the game
# cleanly. Keys reach the native client through
# mutter's remote desktop interface; what it shows is read over AT-SPI.
# mutter runs this script again inside its session, with DISPLAY (XWayland)
# and WAYLAND_DISPLAY set; the game takes the X server, as it does on GNOME.
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${SLIDORA_IN_MUTTER:-}" ]; then
  source "$here/lib.sh"
  command -v mutter >/dev/null || e2e_skip "mutter is not installed"
  command -v Xwayland >/dev/null || e2e_skip "Xwayland is not installed (xwayland)"
  command -v dbus-run-session >/dev/null || e2e_skip "dbus-run-session is not installed (dbus)"
  # mutter starts XWayland only with the sockets' folder writable by all,
  # as a system sets it up at boot.
  [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
  [ "$(stat -c %a /tmp/.X11-unix)" = 1777 ] || chmod 1777 /tmp/.X11-unix 2>/dev/null \
    || e2e_skip "/tmp/.X11-unix is not writable by all, and mutter needs it so"
  mkdir -m 700 "$E2E_TMP/runtime"
  result=$E2E_TMP/result
  XDG_RUNTIME_DIR=$E2E_TMP/runtime SLIDORA_IN_MUTTER=$result timeout 280 dbus-run-session -- \
    mutter --wayland --headless --virtual-monitor 1280x1024 --wayland-display slidora-mutter -- \
    bash "$0" "$@" >"$E2E_TMP/session.log" 2>&1 || true
  grep -E '^(mutter|FAILED|SKIPPED)' "$E2E_TMP/session.log" || true
  [ -f "$result" ] || { tail -n 30 "$E2E_TMP/session.log"; e2e_fail "the test did not run to its end inside mutter"; }
  status=$(cat "$result")
  [ "$status" = 0 ] && echo "mutter end to end: ok"
  exit "$status"
fi

# Inside mutter's session.
result=$SLIDORA_IN_MUTTER
echo 1 >"$result"
trap 'echo $? >"$result"' EXIT
source "$here/lib.sh"
trap 'status=$?; e2e_cleanup; echo $status >"$result"' EXIT
export QT_QPA_PLATFORM=xcb PULSE_SERVER="unix:$E2E_TMP/no-sound-server"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
RULES_DESKTOP="mutter XWayland"
source "$here/window_rules.sh"

check_main_window_starts 10
start_game
check_size_request "$GAME" "the main window" fullscreen
check_size_request "$GAME" "the main window" maximized_vert,maximized_horz
check_after_size_requests
stop_game

# --- Natively --------------------------------------------------------------
a11y_launcher=/usr/libexec/at-spi-bus-launcher
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || [ ! -x "$a11y_launcher" ] \
  || [ -z "$(find /usr/lib -path '*/qt6/plugins/platforms/libqwayland-generic.so' -print -quit 2>/dev/null)" ]; then
  rules_say "native part skipped: needs python3-pyatspi, at-spi2-core and qt6-wayland"
  exit 0
fi
"$a11y_launcher" --launch-immediately >/dev/null 2>&1 &
E2E_PIDS+=($!)
env -u DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 WAYLAND_DEBUG=client \
  "$bin/slidora" >"$E2E_TMP/native.log" 2>&1 &
E2E_PIDS+=($!)
GAME_PID=$!
coproc KEYS { /usr/bin/python3 "$here/mutter_keys.py" 2>"$E2E_TMP/keys.log"; }
E2E_PIDS+=($!)
read -r _ <&"${KEYS[0]}" || e2e_fail "no remote desktop session from mutter: $(cat "$E2E_TMP/keys.log")"
keys() { echo "$1" >&"${KEYS[1]}"; read -r _ <&"${KEYS[0]}"; }
shows() {
  local role name
  IFS='|' read -r role name <<<"$1"
  /usr/bin/python3 "$here/atspi_probe.py" dump Slidora 2>/dev/null \
    | awk -F'\t' -v role="$role" -v name="$name" '$1 == role && $2 == name && $3 ~ /showing/' | grep -q .
}
wait_until 100 shows "frame|Slidora" || e2e_fail "natively: the game's window did not show"
# The keyboard comes to a new window a moment after it shows.
for _ in $(seq 20); do
  keys ctrl+r
  wait_until 5 shows "label|Beginner - 1" && break
done
shows "label|Beginner - 1" || e2e_fail "natively: Ctrl+R did not reach the game"
keys F2
wait_until 50 shows "dialog|Level Options" || e2e_fail "natively: F2 did not open Level Options"
keys alt+F4
sleep 1
grep -q 'xdg_toplevel@[0-9]*\.close()' "$E2E_TMP/native.log" || e2e_fail "natively: mutter sent no close request"
game_alive "natively, after a close request on Level Options"
shows "dialog|Level Options" || e2e_fail "natively: a close request closed Level Options"
shows "label|Beginner - 1" || e2e_fail "natively: a close request on Level Options changed the puzzle"
RULES_DESKTOP="mutter native" rules_say "Alt+F4 (xdg_toplevel.close) on Level Options refused, the puzzle unchanged"
/usr/bin/python3 "$here/atspi_probe.py" press Slidora "push button" OK || e2e_fail "natively: no OK to press"
wait_until 50 eval '! shows "dialog|Level Options"' || e2e_fail "natively: OK did not close Level Options"
game_alive "natively, after Level Options"
# With no dialog open, Alt+F4 ends the game, cleanly.
keys alt+F4
status=0
wait_until 50 eval '! kill -0 "$GAME_PID" 2>/dev/null' || e2e_fail "natively: Alt+F4 did not end the game"
wait "$GAME_PID" || status=$?
[ "$status" = 0 ] || e2e_fail "natively: the game ended with status $status on Alt+F4"
RULES_DESKTOP="mutter native" rules_say "Alt+F4 on the main window ended the game with status 0"
