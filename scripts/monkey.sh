#!/usr/bin/env bash
# The long monkey run: random presses, keys, menu items and dialog answers on
# the offscreen main window, every event checked. Prints the seed first (set
# SLIDORA_MONKEY_SEED to replay one), then events per second.
#
#   scripts/monkey.sh [--events N] [--sound] [--build DIR]
#
# N defaults to 100,000. Without --sound the game finds no sound server; with
# it, a private PulseAudio server with a null sink takes every move and win
# sound, so the sound player starts and cuts off sounds under fire as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
events=100000
sound=0
while [ $# -gt 0 ]; do
  case $1 in
    --events) events=$2; shift 2 ;;
    --sound) sound=1; shift ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--events N] [--sound] [--build DIR]" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d "${TMPDIR:-/tmp}/slidora-monkey.XXXXXX")
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; exit 1; }
fi
cmake --build "$build" --target slidora_monkey >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }

cleanup() {
  if [ "$sound" = 1 ]; then pulse_stop; fi
  rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work
if [ "$sound" = 1 ]; then
  . "$root/tests/sound/pulse_session.sh"
  pulse_start "$work/pulse" || { echo "cannot start a PulseAudio server here"; exit 1; }
  echo "sound: a private null sink at $PULSE_SERVER"
else
  export PULSE_SERVER=unix:$work/no-sound-server
fi
"$build/bin/slidora_monkey" --events "$events"
