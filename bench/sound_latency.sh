#!/usr/bin/env bash
# Prints what sound costs the game, measured through a private PulseAudio
# server with a null sink:
#   - the delay from a PlaySoundA call to the first sound at the sink
#     (goal: under 50 ms), for the move sound and the win sound;
#   - the time the sound layer takes on the UI thread at start-up, making
#     the player and the first play (goal: under 10 ms), and per move later.
#
#   bench/sound_latency.sh [BUILD_DIR]      (default: build)
# The build must hold sound_probe and the generated sounds.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
probe=$build/bin/sound_probe
waves=$build/resources/generated/res/wave
[ -x "$probe" ] && [ -f "$waves/102.wav" ] || { echo "build sound_probe first (in $build)"; exit 1; }
. "$root/tests/sound/pulse_session.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/slidora-sound-bench.XXXXXX")
trap 'pulse_stop; rm -rf "$work"' EXIT
pulse_start "$work" || { echo "cannot start a PulseAudio server here"; exit 1; }

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "%s", v[int((NR + 1) / 2)] }'; }
maximum() { sort -n | tail -1; }

echo "Delay from PlaySoundA to the first sound at the null sink"
echo "(read through parec at 5 ms latency, so an upper bound; goal < 50 ms):"
for sound in 102:move 101:win; do
    id=${sound%%:*} name=${sound#*:}
    "$probe" --latency 20 --monitor "$PULSE_SINK_NAME.monitor" "$waves/$id.wav" >"$work/latency.$id"
    printf '  %-5s %s\n' "$name" "$(grep '^latency:' "$work/latency.$id" | sed 's/^latency: //')"
done

echo "UI-thread time of the sound layer, over 20 runs (goal at start-up < 10 ms):"
for run in $(seq 20); do
    "$probe" --hold 300 "$waves/102.wav" +100 "$waves/102.wav" +100 "$waves/101.wav" >"$work/run.$run"
done
cat "$work"/run.* | awk '/^ui-thread:/ { print $3 }' >"$work/construct"
cat "$work"/run.* | awk '/^ui-thread:/ { print $7 }' >"$work/first"
cat "$work"/run.* | awk '/^ui-thread:/ { print $3 + $7 }' >"$work/startup"
cat "$work"/run.* | awk '/^output:/ { print $4 }' >"$work/ready"
for f in "$work"/run.*; do awk '/^play: .* true / && !seen++ { print $(NF-1) }' "$f"; done >"$work/first-heard"
cat "$work"/run.* | awk '/^play: .* true / { print $(NF-1) }' >"$work/plays"
printf '  making the player:            median %s us, max %s us\n' "$(median <"$work/construct")" "$(maximum <"$work/construct")"
printf '  first play (output not ready): median %s us, max %s us\n' "$(median <"$work/first")" "$(maximum <"$work/first")"
printf '  start-up total:               median %s us, max %s us\n' "$(median <"$work/startup")" "$(maximum <"$work/startup")"
printf '  first move heard:             median %s us, max %s us\n' "$(median <"$work/first-heard")" "$(maximum <"$work/first-heard")"
printf '  each play once ready:         median %s us, max %s us (%s plays)\n' \
    "$(median <"$work/plays")" "$(maximum <"$work/plays")" "$(wc -l <"$work/plays")"
printf 'Output found off the UI thread after: median %s ms, max %s ms\n' "$(median <"$work/ready")" "$(maximum <"$work/ready")"
