#!/usr/bin/env bash
# The game on GNOME's compositor, mutter, headless, with XWayland: the main
# window centred by its frame over ten starts; each modal dialog centred,
# deaf to a close request, back from a minimise when the main window is
# activated, its size kept on a full-screen or maximise request; the main
# window too; F1 brings an open help window in front of the game.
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
within_a_pixel "$(settled_error "$GAME" half)" || e2e_fail "the main window moved off centre after the size requests"
check_modal_dialog "Level Options" half open_options Return
check_modal_dialog "About Slidora" whole open_about Return
check_modal_dialog "You Win!!" half open_win Return
check_help_comes_forward
stop_game
