#!/usr/bin/env bash
# The game's figures against their goals, in one run. Not a test: it prints.
#
#   bench/run_all.sh [BUILD_DIR] [ROUNDS]        (default: build, 10 rounds)
#
# Start-up, memory and idle CPU are measured in interleaved rounds, the game
# and a bare Qt window of the same size (bench/bare_window.cpp) taking turns,
# each timed from outside with no hook in the program:
#   - start-up on Qt's offscreen platform: exec to the first frame Qt flushes
#     (read from Qt's painting log); goal at most 1.2 x the bare window;
#   - start-up under Xvfb and openbox: exec to the window mapped; same goal;
#   - resident memory (VmRSS) 2 s after the window mapped, with a private
#     PulseAudio null sink serving the game's sound; goal at most 1.2 x;
#   - CPU ticks (utime + stime) over the 5 idle seconds after that; goal 0;
#     and again after two moves with sound (first three rounds); wake-ups
#     (context switches of all threads) are shown beside them;
# then the solver over all forty puzzles (goal < 20 ms), the parse time of
# the largest help files (goal < 100 ms) and the sound delays
# of bench/sound_latency.sh (goals < 50 ms to the sink, < 10 ms of UI thread).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
# The end-to-end tests' harness: a private desktop, and where the board stands.
harness() { PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/tests/e2e${PYTHONPATH:+:$PYTHONPATH}" /usr/bin/python3 -m harness "$@"; }

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
wakeups() { cat "/proc/$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# TERM, and KILL if it still runs 5 s later (tail follows the process's end).
stop() {
  kill "$1" 2>/dev/null
  timeout 5 tail --pid="$1" -f /dev/null || kill -KILL "$1" 2>/dev/null
}

# One offscreen start: NAME PROGRAM.
offscreen_round() {
  local pid ms
  read -r pid ms < <(QT_QPA_PLATFORM=offscreen "$bin/startup_probe" --first-frame "$2" 2>/dev/null)
  [ -n "${ms:-}" ] && echo "$ms" >>"$out/$1.offscreen"
}

# CPU ticks and wake-ups of PID over 5 idle seconds, noted under PREFIX.
idle_span() {
  local before woken
  before=$(ticks "$1")
  woken=$(wakeups "$1")
  sleep 5
  echo $(($(ticks "$1") - before)) >>"$2.idle"
  echo $(($(wakeups "$1") - woken)) >>"$2.wakeups"
}

# Restart Level, then the target of Beginner 1 right and back, with sound
# (where the board stands comes from the harness, which reads the game's
# geometry).
two_moves() {
  local window
  window=$(xdotool search --onlyvisible --pid "$1" | head -n 1)
  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool key ctrl+r
  local x y pitch
  read -r _ _ _ _ x y pitch < <(harness board --build "$build") || return 0
  xdotool mousemove "$x" "$y" click 3
  sleep 0.3
  xdotool mousemove $((x + pitch)) "$y" click 1
  sleep 2
}

# One start on the X server: NAME PROGRAM ROUND. Notes start-up, memory,
# idle CPU, and for the game in the first rounds idle CPU after moves.
x11_round() {
  local pid ms
  read -r pid ms < <("$bin/startup_probe" --x11 "$2")
  [ -n "${ms:-}" ] || return 0
  echo "$ms" >>"$out/$1.x11"
  sleep 2
  rss_kb "$pid" >>"$out/$1.rss"
  idle_span "$pid" "$out/$1"
  if [ "$1" = game ] && [ "$3" -le 3 ]; then
    two_moves "$pid"
    idle_span "$pid" "$out/moved"
  fi
  stop "$pid"
}

# The interleaved rounds, noted in $out.
measure_rounds() {
  local round order who program
  for round in $(seq "$rounds"); do
    if [ $((round % 2)) -eq 1 ]; then order="game bare"; else order="bare game"; fi
    for who in $order; do
      program=$bin/slidora
      [ "$who" = bare ] && program=$bin/bare_window
      offscreen_round "$who" "$program"
      x11_round "$who" "$program" "$round"
    done
  done
}

# The rounds need a display with openbox and a sound server: the script runs
# itself again for them (--rounds BUILD_DIR ROUNDS OUT) on the harness's
# private desktop, which is gone before the sound figures are measured.
if [ "${1:-}" = --rounds ]; then
  build=$2 rounds=$3 out=$4 bin=$2/bin
  measure_rounds
  exit 0
fi

build=${1:-$root/build}
rounds=${2:-10}
bin=$build/bin

cmake --build "$build" --target slidora bare_window startup_probe engine_bench sound_probe e2e_geometry_file >/dev/null ||
  { echo "cannot build the benchmark programs in $build"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "Measuring $rounds interleaved rounds of the game and the bare window (about $((rounds * 17)) s)..."
harness desktop --sound -- bash "$0" --rounds "$build" "$rounds" "$out" ||
  { echo "cannot run the rounds on a private desktop with a sound server here"; exit 1; }

verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g ? "PASS" : "MISS") }'; }
ratio_line() {
  local what=$1 unit=$2 game bare ratio
  game=$(median <"$out/game.$3")
  bare=$(median <"$out/bare.$3")
  ratio=$(awk -v a="$game" -v b="$bare" 'BEGIN { printf "%.2f", a / b }')
  printf '%-34s game %8s %s, bare %8s %s: %5s x   goal <= 1.20 x  %s\n' "$what" "$game" "$unit" "$bare" "$unit" \
    "$ratio" "$(verdict "$ratio" 1.2)"
}

echo
echo "== Figures (medians of $rounds rounds)"
ratio_line "start-up offscreen (first frame)" ms offscreen
ratio_line "start-up Xvfb+openbox (mapped)" ms x11
ratio_line "memory 2 s after start (VmRSS)" kB rss
idle_line() {
  local what=$1 prefix=$2 most
  most=$(sort -n "$out/$prefix.idle" | tail -1)
  printf '%-34s max %s ticks (runs: %s; wake-ups: %s)   goal 0  %s\n' "$what" "$most" \
    "$(paste -sd' ' "$out/$prefix.idle")" "$(paste -sd' ' "$out/$prefix.wakeups")" "$(verdict "$most" 0)"
}
idle_line "CPU over 5 idle s, game" game
idle_line "CPU over 5 idle s after moves" moved
idle_line "CPU over 5 idle s, bare window" bare
read -r solver solver_cpu < <("$bin/engine_bench" --benchmark_filter=BM_SolveAllForty --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | awk '/BM_SolveAllForty_median/ { print $2, $4 }')
printf '%-34s %s ms wall, %s ms CPU (medians of 5)   goal < 20 ms  %s\n' "solver, all forty puzzles" \
  "$solver" "$solver_cpu" "$(awk -v v="$solver" 'BEGIN { print (v < 20 ? "PASS" : "MISS") }')"
cmake --build "$build" --target help_parse_bench >/dev/null
"$bin/help_parse_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
  awk '/_median/ { sub(/^BM_Parse/, "", $1); sub(/_median$/, "", $1); print $1, $2 }' |
  while read -r kind ms; do
    printf '%-34s %s ms (median of 5)   goal < 100 ms  %s\n' "help file of 1 MiB, $kind" "$ms" \
      "$(awk -v v="$ms" 'BEGIN { print (v != "" && v < 100 ? "PASS" : "MISS") }')"
  done

echo
echo "== Sound (bench/sound_latency.sh)"
"$root/bench/sound_latency.sh" "$build" | tee "$out/sound"
for stack in pulseaudio pipewire; do
  for sound in move win; do
    delay=$(awk -v st="== $stack" -v s="$sound" '$0 == st { on = 1; next } /^== / { on = 0 }
                on && $1 == s && $2 == "median" { print $3 }' "$out/sound")
    printf '%-34s %s ms   goal < 50 ms  %s\n' "sound delay, $sound, $stack (median)" "$delay" \
      "$(awk -v v="$delay" 'BEGIN { print (v != "" && v < 50 ? "PASS" : "MISS") }')"
    underflows=$(awk -v st="== $stack" -v s="$sound" '$0 == st { on = 1; next } /^== / { on = 0 }
                     on && $1 == s && $2 == "underflows" { print $3 }' "$out/sound")
    printf '%-34s %s   goal 0  %s\n' "underflows, $sound, $stack" "$underflows" \
      "$(awk -v v="$underflows" 'BEGIN { print (v != "" && v == 0 ? "PASS" : "MISS") }')"
  done
done
startup_us=$(awk '/start-up total:/ { print $4 }' "$out/sound")
printf '%-34s %s us   goal < 10000 us  %s\n' "sound layer at start-up (median)" "$startup_us" \
  "$(awk -v v="$startup_us" 'BEGIN { print (v != "" && v < 10000 ? "PASS" : "MISS") }')"
cmake --build "$build" --target bare_dialogs dialog_probe e2e_geometry_file >/dev/null && /usr/bin/python3 "$root/bench/dialog_open_bench.py" --rounds "$rounds" "$build"
