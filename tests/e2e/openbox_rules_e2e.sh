#!/usr/bin/env bash
# The window rules under openbox: the main window centred by its frame over
# several starts, and also when openbox frames it late (stopped for two
# seconds around the map); each modal dialog refuses a close request, comes
# back from a minimise when the main window is activated and keeps its size
# on a full-screen or maximise request; the main window too, also when
# openbox is stopped while the game undoes a full-screen request; F1 brings
# an open help window in front of the game.
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_start_display
[ -n "${E2E_WM_PID:-}" ] || e2e_skip "openbox is not installed"
RULES_DESKTOP=openbox
source "$here/window_rules.sh"

check_main_window_starts 3

# A window manager that frames the window late: stopped before the game
# starts, going on two seconds later.
# The window is mapped only once openbox goes on.
kill -STOP "$E2E_WM_PID"
trap 'kill -CONT "$E2E_WM_PID" 2>/dev/null; e2e_cleanup' EXIT
e2e_run "$bin/slidora"
GAME_PID=$E2E_LAST_PID
sleep 2
kill -CONT "$E2E_WM_PID"
GAME=$(e2e_wait_window '^Slidora$') || e2e_fail "the game's window did not appear"
error=$(settled_error "$GAME" half)
within_a_pixel "$error" || e2e_fail "framed late, the main window's frame is off centre by $error"
rules_say "main window framed 2 s late: settled off by (${error/ /,})"

check_size_request "$GAME" "the main window" fullscreen
check_size_request "$GAME" "the main window" maximized_vert,maximized_horz

# Full screen undone while openbox is slow: the game hears of the state and
# undoes it while openbox, stopped, still holds the window full screen with
# no frame; openbox gives the window back (and its frame) only later.
kill -STOP "$GAME_PID"
trap 'kill -CONT "$E2E_WM_PID" "$GAME_PID" 2>/dev/null; e2e_cleanup' EXIT
wmctrl -i -r "$GAME" -b add,fullscreen
full_screen_without_frame() {
  wm_state "$GAME" | grep -qi fullscreen && xprop -id "$GAME" _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0$'
}
wait_until 50 full_screen_without_frame || e2e_fail "openbox did not make the main window full screen without a frame"
kill -STOP "$E2E_WM_PID"
kill -CONT "$GAME_PID"
# The game's turn alone: openbox cannot answer until it goes on.
sleep 1
kill -CONT "$E2E_WM_PID"
wait_until 40 eval '! wm_state "$GAME" | grep -qi fullscreen' || e2e_fail "the main window stayed full screen"
error=$(settled_error "$GAME" half)
within_a_pixel "$error" || e2e_fail "full screen undone while openbox was stopped: the main window is off centre by $error"
rules_say "the main window: full screen undone while openbox was stopped, settled off by (${error/ /,})"
check_after_size_requests
echo "openbox window rules end to end: ok"
