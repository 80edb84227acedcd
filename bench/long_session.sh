#!/usr/bin/env bash
# A long session played from outside, for the game's memory over time. Not a
# test: it prints.
#
#   bench/long_session.sh [BUILD_DIR] [MINUTES]     (default: build, 20)
#
# The game runs under Xvfb and openbox with a private PulseAudio null sink
# taking its sounds, and is played by xdotool at about two actions a second:
# presses on the board (left and right buttons), New Game with Level Options
# answered either way, About, Restart, Next and Previous Level, and every
# dialog that comes up (You Win!! too) answered with Return. Its resident
# memory (VmRSS) is read every minute. Goal: at the end within 2 MB of what
# it was after the first minute.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
minutes=${2:-20}
bin=$build/bin

# The end-to-end tests' harness: a private desktop, and where the board stands.
harness() { PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/tests/e2e${PYTHONPATH:+:$PYTHONPATH}" /usr/bin/python3 -m harness "$@"; }

# The session runs on the harness's private desktop (openbox, and a
# PulseAudio null sink taking the sounds): the script runs itself again there.
if [ -z "${SLIDORA_DESKTOP_TMP:-}" ]; then
  cmake --build "$build" --target slidora e2e_geometry_file >/dev/null ||
    { echo "cannot build the game in $build"; exit 1; }
  harness desktop --sound -- bash "$0" "$build" "$minutes"
  exit
fi

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

"$bin/slidora" >"$SLIDORA_DESKTOP_TMP/slidora.log" 2>&1 &
game=$!
trap 'kill "$game" 2>/dev/null' EXIT
window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$game" --name '^Slidora$' | head -n 1)
[ -n "$window" ] || { echo "the game's window did not appear"; exit 1; }
# The field's box on screen: presses land anywhere on it.
read -r fx fy fw fh _ < <(harness board --build "$build") || { echo "no whole board on screen"; exit 1; }

# Answers whatever dialog the game has open; true when there was one.
answer_dialogs() {
  [ "$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | wc -l)" -gt 1 ] || return 1
  xdotool key Return
  sleep 0.2
}

# One random action of a player.
act() {
  local roll=$((RANDOM % 100))
  if [ "$roll" -lt 80 ]; then
    xdotool mousemove $((fx + RANDOM % fw)) $((fy + RANDOM % fh)) click $((RANDOM % 2 ? 1 : 3))
  elif [ "$roll" -lt 88 ]; then
    xdotool key F2
    sleep 0.3
    local answers=(Return Escape)
    xdotool key "${answers[RANDOM % 2]}"
  elif [ "$roll" -lt 93 ]; then
    xdotool key alt+h
    sleep 0.2
    xdotool key a
    sleep 0.3
    xdotool key Return
  else
    local keys=(ctrl+r ctrl+n ctrl+p)
    xdotool key "${keys[RANDOM % 3]}"
  fi
}

seed=${SLIDORA_SESSION_SEED:-$$}
RANDOM=$seed
echo "Playing for $minutes minutes (seed $seed, set by SLIDORA_SESSION_SEED)..."
xdotool windowactivate --sync "$window" 2>/dev/null
start=$(date +%s)
actions=0
answered=0
samples=()
for minute in $(seq "$minutes"); do
  while [ $(($(date +%s) - start)) -lt $((minute * 60)) ]; do
    kill -0 "$game" 2>/dev/null || { echo "the game ended after $actions actions"; exit 1; }
    if answer_dialogs; then answered=$((answered + 1)); else act; fi
    actions=$((actions + 1))
    sleep 0.15
  done
  samples+=("$(rss_kb "$game")")
  echo "minute $minute: VmRSS ${samples[-1]} kB ($actions actions, $answered of them answering a dialog)"
done
growth=$((samples[-1] - samples[0]))
verdict=$([ "$growth" -le 2048 ] && echo PASS || echo MISS)
echo "after the first minute ${samples[0]} kB, at the end ${samples[-1]} kB: grew $growth kB   goal <= 2048 kB  $verdict"
