#!/usr/bin/env bash
# Press to moved piece drawn: the game against a bare Qt window whose label
# moves the same way (bench/bare_press.cpp), interleaved round by round under
# Xvfb and openbox, with a private PulseAudio server serving the game's move
# sounds. Not a test: it prints.
#
#   bench/press_bench.sh [BUILD_DIR] [ROUNDS]       (default: build, 10 rounds)
#   PRESS_BENCH_GAME=PROGRAM  measures another build of the game against the
#                             same yardstick (its sound module beside it)
#
# Both windows stand side by side; bench/press_probe.cpp presses the target
# piece of Beginner 1 (the bare window's label stands at the same place)
# right and left in turn through XTest, 0.4 s apart, and times each press to
# the first paint of the piece's new place that reaches the X server. Goal:
# the game's median at most 1.3 x the bare window's.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
# The end-to-end tests' harness gives the rounds a private desktop with openbox and a sound server.
harness() { PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/tests/e2e${PYTHONPATH:+:$PYTHONPATH}" /usr/bin/python3 -m harness "$@"; }

# Waits up to 20 s for a visible window of that name; prints its id.
window_named() { timeout 20 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

# The presses, on the harness's desktop: the script runs itself again for
# them (--rounds BUILD_DIR ROUNDS GAME).
measure() {
  local bin=$1/bin rounds=$2 game=$3
  work=$(mktemp -d)
  pids=()
  trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
  "$game" >"$work/game.log" 2>&1 &
  pids+=($!)
  local game_window bare_window
  game_window=$(window_named '^Slidora$')
  [ -n "$game_window" ] || { echo "the game showed no window"; return 1; }
  "$bin/bare_press" >"$work/bare.log" 2>&1 &
  pids+=($!)
  bare_window=$(window_named '^Bare press$')
  [ -n "$bare_window" ] || { echo "the bare window did not show"; return 1; }
  xdotool windowmove "$game_window" 0 40 windowmove "$bare_window" 512 40
  # Beginner 1, whose target stands at column 0 with the next cell free.
  xdotool windowactivate --sync "$game_window" key ctrl+r
  # The game looks for its sound output 0.3 s after its window is drawn: give it time to connect.
  sleep 2
  local sound="WARNING: the game is not connected to the sound server: its moves are silent"
  if pactl list clients 2>/dev/null | grep -q 'application.name = "Slidora"'; then
    sound="the game connected to the sound server"
  fi
  echo "Press -> moved piece drawn (X server's view), $rounds rounds of 10 presses each; $sound"
  "$bin/press_probe" --rounds "$rounds" --presses 10 "$game_window" "$bare_window" | tee "$work/press"
  local game_us bare_us ratio
  game_us=$(awk -v w="$(printf '%#x' "$game_window")" '$1 == "window" && $2 == w ":" { print $4 }' "$work/press")
  bare_us=$(awk -v w="$(printf '%#x' "$bare_window")" '$1 == "window" && $2 == w ":" { print $4 }' "$work/press")
  ratio=$(awk '$1 == "ratio:" { print $2 }' "$work/press")
  printf '%-34s game %6s us, bare %6s us: %5s x   goal <= 1.30 x  %s\n' "press -> drawn (median)" "$game_us" \
    "$bare_us" "$ratio" "$(awk -v v="$ratio" 'BEGIN { print (v != "" && v <= 1.3 ? "PASS" : "MISS") }')"
  sed "s/^/game said: /" "$work/game.log"
}

if [ "${1:-}" = --rounds ]; then
  measure "$2" "$3" "$4"
  exit
fi

build=${1:-$root/build}
rounds=${2:-10}
game=${PRESS_BENCH_GAME:-$build/bin/slidora}
cmake --build "$build" --target slidora bare_press press_probe >/dev/null ||
  { echo "cannot build the benchmark programs in $build"; exit 1; }
harness desktop --sound -- bash "$0" --rounds "$build" "$rounds" "$game"
