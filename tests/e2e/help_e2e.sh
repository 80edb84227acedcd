#!/usr/bin/env bash
# Help in real windows: F1 in the game opens the viewer at the main window's
# topic, F1 in the level options dialog turns the same viewer window to that
# dialog's topic, the game keeps answering, and Exit closes the viewer. Then,
# with no help file beside the game, F1 brings the viewer's own complaint.
set -euo pipefail
bin=$1
source "$(dirname "$0")/lib.sh"
[ -x "$bin/slidora" ] || e2e_skip "the game is not built"
[ -x "$bin/slidora-help" ] || e2e_skip "the help viewer is not built"
[ -f "$bin/Slidora.HLP" ] || e2e_skip "the help file is not built"
e2e_start_display

# Waits until a window is gone; true if it went.
wait_window_gone() {
  local i
  for i in $(seq 50); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# Waits until a process has ended; true if it did.
wait_process_gone() {
  local i
  for i in $(seq 50); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# The help viewer the game started, by its parent.
viewer_of() {
  local i pid
  for i in $(seq 50); do
    pid=$(pgrep -P "$1" -x slidora-help | head -n 1 || true)
    [ -n "$pid" ] && { echo "$pid"; return 0; }
    sleep 0.1
  done
  return 1
}


# Starts the game at PATH; sets game_pid and game (its window).
start_game() {
  e2e_run "$1"
  game_pid=$E2E_LAST_PID
  game=$(e2e_wait_window '^Slidora$') || e2e_fail "the game's window did not appear"
  sleep 0.5
}

# F1 in the game's window brings a viewer window named TITLE; sets viewer_pid
# and takes the screenshot SHOT.
f1_shows() {
  e2e_press "$game" F1
  e2e_wait_window "$1" >/dev/null || e2e_fail "F1 showed no viewer window named $1"
  viewer_pid=$(viewer_of "$game_pid") || e2e_fail "no viewer process under the game"
  E2E_PIDS+=("$viewer_pid")
  sleep 0.5
  e2e_shot "$E2E_TMP/$2"
}

# The game goes on while help is open: Restart Level, and its window stays.
game_still_answers() {
  e2e_press "$game" ctrl+r
  sleep 0.5
  kill -0 "$game_pid" || e2e_fail "the game ended"
  xdotool search --onlyvisible --name '^Slidora$' >/dev/null || e2e_fail "the game's window went away"
}

# File > Exit ends the game and, with it, the viewer.
exit_game() {
  e2e_press "$game" alt+f
  sleep 0.3
  xdotool key x
  wait_process_gone "$game_pid" || e2e_fail "Exit did not end the game"
  wait_process_gone "$viewer_pid" || e2e_fail "the viewer outlived the game"
  wait_window_gone 'Slidora Help$' || e2e_fail "a viewer window is still on screen"
}

# --- With the help file beside the game --------------------------------------
start_game "$bin/slidora"
f1_shows '^How to Play - Slidora Help$' help-topic-10.png
game_still_answers

# F1 inside the modal level options dialog: its topic, in the same window.
e2e_press "$game" F2
options=$(e2e_wait_window '^Level Options$') || e2e_fail "F2 opened no level options dialog"
sleep 0.3
e2e_press "$options" F1
e2e_wait_window '^Level Options - Slidora Help$' >/dev/null || e2e_fail "F1 in the dialog did not show topic 20"
[ "$(xdotool search --onlyvisible --name ' - Slidora Help$' | wc -l)" -eq 1 ] || e2e_fail "the viewer opened a second window"
xdotool search --onlyvisible --name '^Level Options$' >/dev/null || e2e_fail "the dialog closed when help opened"
sleep 0.5
e2e_shot "$E2E_TMP/help-topic-20.png"
e2e_press "$options" Return
wait_window_gone '^Level Options$' || e2e_fail "the level options dialog did not close on OK"
exit_game

# --- Without a help file: the viewer's own message -----------------------------
alone=$E2E_TMP/no-help-file
mkdir -p "$alone"
cp "$bin/slidora" "$bin/slidora-help" "$alone/"
start_game "$alone/slidora"
f1_shows '^Slidora Help$' help-missing-file.png
game_still_answers
exit_game

if [ -n "${E2E_KEEP_SHOTS:-}" ]; then cp "$E2E_TMP"/help-*.png "$E2E_KEEP_SHOTS"/; fi
echo "help end to end: ok"
