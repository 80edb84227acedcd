#!/usr/bin/env bash
# The game starts and stays playable whatever its surroundings: no sound
# server, a sound server that takes the connection and never answers, a sound
# output module cut short (a damaged install), no help file, a help file that cannot be read (a folder) or is not a help file
# (random bytes). In each: the window shows within seconds, Restart Level and
# a press on a piece work, F1 leaves the game answering, and Alt+F4 ends the
# game and its help viewer. Start-up and exit times are printed, not judged.
set -euo pipefail
bin=$1
source "$(dirname "$0")/lib.sh"
[ -x "$bin/slidora" ] || e2e_skip "the game is not built"
[ -x "$bin/slidora-help" ] || e2e_skip "the help viewer is not built"
command -v python3 >/dev/null || e2e_skip "python3 is not installed"
e2e_start_display
command -v openbox >/dev/null || e2e_skip "openbox is not installed (Alt+F4 needs a window manager)"

green=24,99,24  # the board's field
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Starts the game from FOLDER with its standard error closed and a warning
# bound to come (a damaged sound module, no XDG_RUNTIME_DIR); F2 must still
# open Level Options. A closed descriptor 2 would go to the display's
# connection, and the warning would be written into it.
check_stderr_closed() {
  local folder=$1
  env -u XDG_RUNTIME_DIR "$folder/slidora" >"$E2E_TMP/program.log" 2>&- &
  local pid=$!
  E2E_PIDS+=("$pid")
  local window
  window=$(wait_game_window "$pid") || e2e_fail "standard error closed: no window within 10 s"
  sleep 1  # the sound search and its warning
  e2e_press "$window" F2
  local options
  options=$(e2e_wait_window '^Level Options$') || e2e_fail "standard error closed: F2 did not open Level Options"
  e2e_press "$options" Return
  kill -0 "$pid" 2>/dev/null || e2e_fail "standard error closed: the game ended"
  kill "$pid"
  echo "  standard error closed: Level Options opens"
}

# A game folder whose name is not valid UTF-8: the game still finds its help
# viewer (F1 starts it) and its sound output module (no line about either).
check_folder_not_utf8() {
  local folder
  folder=$E2E_TMP/$(printf 'game-\xff\xfe')
  mkdir -p "$folder"
  cp "$bin/slidora" "$bin/slidora-help" "$bin/Slidora.HLP" "$bin/libslidora_sound_output.so" "$folder/"
  "$folder/slidora" >"$E2E_TMP/program.log" 2>&1 &
  local pid=$!
  E2E_PIDS+=("$pid")
  local window viewer= i
  window=$(wait_game_window "$pid") || e2e_fail "folder not UTF-8: no window within 10 s"
  e2e_press "$window" F1
  for i in $(seq 100); do
    viewer=$(pgrep -P "$pid" -x slidora-help | head -n 1 || true)
    [ -n "$viewer" ] && break
    sleep 0.05
  done
  [ -n "$viewer" ] || e2e_fail "folder not UTF-8: F1 started no help viewer ($(cat "$E2E_TMP/program.log"))"
  E2E_PIDS+=("$viewer")
  sleep 1  # the sound search
  ! grep -E "no help viewer|No sound: .*(cannot open|no such)" "$E2E_TMP/program.log" ||
    e2e_fail "folder not UTF-8: a file was not found"
  kill "$pid"
  echo "  folder not UTF-8: help viewer and sound module found"
}

# Without any display the game says so in one line and ends with status 1.
check_no_display() {
  local runtime status runtime_env
  # A login without a runtime folder, and one whose folder holds no compositor.
  for runtime in unset "$E2E_TMP"; do
    status=0
    runtime_env=(-u XDG_RUNTIME_DIR)
    [ "$runtime" = unset ] || runtime_env=(XDG_RUNTIME_DIR="$runtime")
    env -u DISPLAY -u WAYLAND_DISPLAY "${runtime_env[@]}" QT_QPA_PLATFORM= "$bin/slidora" \
      >"$E2E_TMP/no-display.log" 2>&1 || status=$?
    [ "$status" -eq 1 ] || e2e_fail "no display: exit status $status, not 1 ($(cat "$E2E_TMP/no-display.log"))"
    [ "$(wc -l <"$E2E_TMP/no-display.log")" -eq 1 ] ||
      e2e_fail "no display: not one line: $(cat "$E2E_TMP/no-display.log")"
    grep -q "^slidora: cannot open the display" "$E2E_TMP/no-display.log" ||
      e2e_fail "no display: $(cat "$E2E_TMP/no-display.log")"
    echo "  no display (runtime folder $runtime): $(cat "$E2E_TMP/no-display.log")"
  done
}

# A program folder holding the game and its viewer, and HELP as Slidora.HLP:
# "none", "folder" or "garbage"; or "module-cut": the help file and the
# first 16,000 bytes of the sound output module.
program_folder() {
  local dir=$E2E_TMP/program-$1
  mkdir -p "$dir"
  cp "$bin/slidora" "$bin/slidora-help" "$dir/"
  case $1 in
    folder) mkdir "$dir/Slidora.HLP" ;;
    garbage) head -c 6000 /dev/urandom >"$dir/Slidora.HLP" ;;
    module-cut)
      cp "$bin/Slidora.HLP" "$dir/"
      head -c 16000 "$bin/libslidora_sound_output.so" >"$dir/libslidora_sound_output.so" ;;
  esac
  echo "$dir"
}

# A sound server that accepts every connection and never says a word; it
# notes each connection in SOCKET.log.
start_frozen_server() {
  local socket=$1
  python3 -c '
import socket, sys
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1])
server.listen(16)
held = []
with open(sys.argv[1] + ".log", "w") as log:
    while True:
        held.append(server.accept()[0])
        print("connection", len(held), file=log, flush=True)
' "$socket" &
  E2E_PIDS+=($!)
  local i
  for i in $(seq 50); do [ -S "$socket" ] && return 0; sleep 0.1; done
  e2e_fail "the frozen sound server did not start"
}

# Waits up to 10 s for the game's window; prints its id.
wait_game_window() {
  local i id
  for i in $(seq 500); do
    id=$(xdotool search --onlyvisible --pid "$1" --name '^Slidora$' 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.02
  done
  return 1
}


# Where the board is, "x y". Centring is another test's business: a window
# left partly off the screen is noted and moved into view.
board_origin() {
  e2e_find_board && return 0
  echo "  NOTE: the window is not wholly on the screen ($(xdotool getwindowgeometry "$1" | grep -o 'Position: [0-9,]*')); moved into view" >&2
  xdotool windowmove --sync "$1" 40 40 2>/dev/null || true
  e2e_find_board
}

# True once the board pixel (x, y) is field green (or, with "not", is not),
# looking again for up to 3 s.
pixel_becomes() {
  local want=$1 x=$2 y=$3 shot=$E2E_TMP/probe.png i colour
  for i in $(seq 15); do
    e2e_shot "$shot"
    colour=$(e2e_pixel "$shot" $((ox + x)) $((oy + y)))
    if [ "$want" = green ] && [ "$colour" = "$green" ]; then return 0; fi
    if [ "$want" = not ] && [ "$colour" != "$green" ]; then return 0; fi
    sleep 0.2
  done
  return 1
}

# Beginner 1 from Restart Level: the target at column 0 of row 2.
restart_shows_the_first_puzzle() {
  e2e_press "$1" ctrl+r
  pixel_becomes not 75 159 && pixel_becomes green 131 159
}

# A right press on the target moves it one cell right.
press_moves_the_target() {
  xdotool mousemove $((ox + 75)) $((oy + 159)) click 3
  pixel_becomes green 40 159 && pixel_becomes not 131 159
}

waits_for_exit() {
  local i
  for i in $(seq 500); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.02; done
  return 1
}

# Starts the game from FOLDER with the environment given after it and plays
# it through the checks; prints one line of timings.
check_case() {
  local name=$1 folder=$2
  shift 2
  local started=$(now_ms)
  e2e_run env "$@" "$folder/slidora"
  local pid=$E2E_LAST_PID window
  window=$(wait_game_window "$pid") || e2e_fail "$name: no window within 10 s"
  local shown=$(now_ms)
  ox= oy=
  read -r ox oy <<<"$(board_origin "$window")" || true
  [ -n "$ox" ] || e2e_fail "$name: no whole board on screen"
  restart_shows_the_first_puzzle "$window" || e2e_fail "$name: Ctrl+R did not show Beginner 1"
  press_moves_the_target || e2e_fail "$name: a right press did not move the target"

  e2e_press "$window" F1
  sleep 1
  kill -0 "$pid" 2>/dev/null || e2e_fail "$name: the game ended on F1"
  restart_shows_the_first_puzzle "$window" || e2e_fail "$name: the game stopped answering after F1"
  local viewer
  viewer=$(pgrep -P "$pid" -x slidora-help | head -n 1 || true)
  [ -z "$viewer" ] || E2E_PIDS+=("$viewer")

  local closing=$(now_ms)
  e2e_press "$window" alt+F4
  waits_for_exit "$pid" || e2e_fail "$name: Alt+F4 did not end the game within 10 s"
  local ended=$(now_ms) status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || e2e_fail "$name: the game exited with status $status ($(tail -n 3 "$E2E_TMP/program.log"))"
  if [ -n "$viewer" ]; then waits_for_exit "$viewer" || e2e_fail "$name: the help viewer outlived the game"; fi
  printf '  %-22s start-up %5d ms, exit %5d ms, help viewer on F1: %s\n' "$name" $((shown - started)) \
    $((ended - closing)) "$([ -n "$viewer" ] && echo yes || echo no)"
}

echo "robust start-up (window shown after exec; exit after Alt+F4):"
check_case "no sound server" "$bin" PULSE_SERVER="unix:$E2E_TMP/no-sound-server"
frozen=$E2E_TMP/frozen-sound-server
start_frozen_server "$frozen"
check_case "frozen sound server" "$bin" PULSE_SERVER="unix:$frozen"
[ -s "$frozen.log" ] || e2e_fail "the game never asked the frozen sound server"
check_case "no help file" "$(program_folder none)"
check_case "help file is a folder" "$(program_folder folder)"
check_case "help file is garbage" "$(program_folder garbage)"

# Loaded, a module cut short would be mapped past its end and the game would
# die of SIGBUS at the first touch. The module is loaded before any server is
# asked, so none is needed here.
check_case "sound module cut short" "$(program_folder module-cut)" PULSE_SERVER="unix:$E2E_TMP/no-sound-server"
[ "$(grep -c 'No sound' "$E2E_TMP/program.log")" -eq 1 ] ||
  e2e_fail "sound module cut short: not one line about it ($(cat "$E2E_TMP/program.log"))"
check_stderr_closed "$(program_folder module-cut)"
check_folder_not_utf8
check_no_display
echo "robust start-up end to end: ok"
