#!/usr/bin/env bash
# Prints what sound costs the game, measured through a private sound server
# with a null sink, on each stack a desktop runs (PulseAudio; PipeWire with
# WirePlumber and pipewire-pulse):
#   - the delay from a PlaySoundA call (what a move makes) to the first sound
#     at the sink (goal: under 50 ms), for the move sound over 200 plays and
#     the win sound over 20, and the underflows over those plays (goal: 0);
#   - the time the sound layer takes on the UI thread at start-up, making
#     the player and the first play (goal: under 10 ms), and per move later.
#
#   bench/sound_latency.sh [BUILD_DIR] [STACK...]   (default: build, both stacks)
# The build must hold sound_probe and the generated sounds.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
stacks=("$@")
[ ${#stacks[@]} -gt 0 ] || stacks=(pulseaudio pipewire)
probe=$build/bin/sound_probe
waves=$build/resources/generated/res/wave
if [ ! -x "$probe" ] || [ ! -f "$waves/102.wav" ]; then echo "build sound_probe first (in $build)"; exit 1; fi
# shellcheck source=/dev/null  # the sound tests' helpers; checked with them
. "$root/tests/sound/pulse_session.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/slidora-sound-bench.XXXXXX")
trap 'sound_server_stop all; rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "%s", v[int((NR + 1) / 2)] }'; }
maximum() { sort -n | tail -1; }

for stack in "${stacks[@]}"; do
    echo "== $stack"
    sound_stack_installed "$stack" || { echo "  not installed: skipped"; continue; }
    sound_server_start "$stack" "$work/$stack" || { echo "  the server did not start"; exit 1; }
    echo "Delay from PlaySoundA to the first sound at the null sink, read through parec"
    echo "held at 20 ms (so up to 20 ms more than the sink heard; goal < 50 ms), and underflows:"
    for sound in 102:move:200 101:win:20; do
        IFS=: read -r id name runs <<<"$sound"
        "$probe" --latency "$runs" --monitor "$PULSE_SINK_NAME.monitor" "$waves/$id.wav" >"$work/latency.$id"
        printf '  %-5s %s\n' "$name" "$(grep '^latency:' "$work/latency.$id" | sed 's/^latency: //')"
        printf '  %-5s underflows %s (goal 0)\n' "$name" "$(grep '^underflows:' "$work/latency.$id" | sed 's/^underflows: //')"
    done
    sound_server_stop all
done

# The UI thread's share does not depend on the stack: measured once, on the
# first one installed.
for stack in "${stacks[@]}"; do sound_stack_installed "$stack" && break; done
sound_server_start "$stack" "$work/ui" || { echo "the $stack server did not start"; exit 1; }
echo "UI-thread time of the sound layer ($stack), over 20 runs (goal at start-up < 10 ms):"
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
