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
build=${1:-$root/build}
rounds=${2:-10}
bin=$build/bin
game=${PRESS_BENCH_GAME:-$bin/slidora}

cmake --build "$build" --target slidora bare_press press_probe >/dev/null ||
  { echo "cannot build the benchmark programs in $build"; exit 1; }
. "$root/bench/desktop.sh"

start() {  # start NAME PROGRAM: runs it on the display, stopped on exit
  "$2" >"$E2E_TMP/$1.log" 2>&1 &
  E2E_PIDS+=($!)
}

start game "$game"
game_window=$(e2e_wait_window '^Slidora$') || e2e_fail "the game showed no window"
start bare "$bin/bare_press"
bare_window=$(e2e_wait_window '^Bare press$') || e2e_fail "the bare window did not show"
xdotool windowmove "$game_window" 0 40 windowmove "$bare_window" 512 40
# Beginner 1, whose target stands at column 0 with the next cell free.
xdotool windowactivate --sync "$game_window" key ctrl+r
# The game looks for its sound output 0.3 s after its window is drawn.
sleep 2
if pactl list clients 2>/dev/null | grep -q 'application.name = "Slidora"'; then
  sound="the game connected to the sound server"
else
  sound="WARNING: the game is not connected to the sound server: its moves are silent"
fi

echo "Press -> moved piece drawn (X server's view), $rounds rounds of 10 presses each; $sound"
"$bin/press_probe" --rounds "$rounds" --presses 10 "$game_window" "$bare_window" | tee "$E2E_TMP/press"
median_of() { awk -v w="$(printf '%#x' "$1")" '$1 == "window" && $2 == w ":" { print $4 }' "$E2E_TMP/press"; }
game_us=$(median_of "$game_window")
bare_us=$(median_of "$bare_window")
ratio=$(awk '$1 == "ratio:" { print $2 }' "$E2E_TMP/press")
printf '%-34s game %6s us, bare %6s us: %5s x   goal <= 1.30 x  %s\n' "press -> drawn (median)" "$game_us" \
  "$bare_us" "$ratio" "$(awk -v v="$ratio" 'BEGIN { print (v != "" && v <= 1.3 ? "PASS" : "MISS") }')"
sed "s/^/game said: /" "$E2E_TMP/game.log"
