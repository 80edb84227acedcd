#!/bin/bash
# Real playback through the sound player, heard at a private PulseAudio
# server's null sink.
#
#   playback_test.sh CASE SOUND_PROBE WAVE_DIR
#     playback       the sounds come out whole, at their length, and a new
#                    play cuts off the one still playing
#     no_server      no server at all: plays come back at once, the program
#                    says at most one line about it, and ends cleanly
#     frozen_server  a server that takes the connection and never answers:
#                    the same, and the program still ends at once
#     nothing_left   once the sounds have ended, the server holds no stream
#                    of the program's, not even of sounds cut off at once
#     server_dies    the server goes away during a sound: no crash, and the
#                    plays after it come back false while it is away
#     server_freezes the server stops answering during a sound: plays still
#                    come back at once, and the program ends at once
#     no_module      a live server, but no sound output module beside the
#                    program: silence, at most one line about it, a clean end
#     upgrade        the module beside the program replaced on disk while it
#                    plays (as an upgrade does), then the server restarted:
#                    the module loaded at the start serves on, the sound comes
#                    back and nothing is said about the new file
#                    (playback_test.sh upgrade SOUND_PROBE WAVE_DIR MODULE)
# Exits 77 (skipped) when what the case needs cannot be had here.
set -u
case_name=$1 probe=$2 waves=$3 module=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/pulse_session.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/slidora-sound.XXXXXX")
cleanup() {
    [ -n "${probe_pid:-}" ] && kill "$probe_pid" 2>/dev/null && wait "$probe_pid" 2>/dev/null
    record_stop
    [ -n "${PULSE_PID:-}" ] && kill -CONT "$PULSE_PID" 2>/dev/null
    pulse_stop
    [ -n "${HUNG_PID:-}" ] && kill "$HUNG_PID" 2>/dev/null && wait "$HUNG_PID" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Skips only where PulseAudio is not installed; a server that will not start
# is a failure.
need_server() {
    sound_stack_installed pulseaudio || { echo "SKIP: PulseAudio, pactl, parec or sox is not installed"; exit 77; }
    pulse_start "$work" || { echo "FAIL: the PulseAudio server did not start"; cat "$work/pulseaudio.log"; exit 1; }
}

failures=0

# Runs the probe; its stdout to $work/out, its stderr to $work/err.
run_probe() {
    local started
    started=$(now_ms)
    timeout 60 "$probe" "$@" >"$work/out" 2>"$work/err"
    probe_rc=$?
    probe_ms=$(($(now_ms) - started))
    # Every line but a long run of plays.
    awk '!/^play:/ || ++n <= 6 { print "  probe: " $0 } END { if (n > 6) print "  probe: (" n - 6 " more plays)" }' "$work/out"
    sed 's/^/  probe stderr: /' "$work/err"
}

plays() { grep -c "^play: .* $1 " "$work/out"; }

# Starts the probe in the background, its output as run_probe's.
start_probe() {
    timeout 60 "$probe" "$@" >"$work/out" 2>"$work/err" &
    probe_pid=$!
}
# Waits up to 10 s for the background probe to have made N plays.
await_plays() {
    for _ in $(seq 200); do
        [ "$(grep -c '^play:' "$work/out")" -ge "$1" ] && return 0
        sleep 0.05
    done
    return 1
}
# Waits for the background probe to end; sets probe_rc and shows its output.
end_probe() {
    wait "$probe_pid"
    probe_rc=$?
    probe_pid=
    sed 's/^/  probe: /' "$work/out"
    sed 's/^/  probe stderr: /' "$work/err"
}

playback() {
    need_server
    record_start "$work/rec.raw" || { echo "FAIL: parec does not record the sink"; exit 1; }
    head -c 100 "$waves/102.wav" >"$work/cut.wav"
    # Four scenes a good second apart:
    #  1. the move sound alone;
    #  2. the move sound, and 100 ms later the win sound, which plays whole;
    #  3. the win sound, and 100 ms later the move sound, which cuts it off;
    #  4. a damaged image, which plays nothing.
    run_probe --hold 1500 \
        "$waves/102.wav" +1200 \
        "$waves/102.wav" +100 "$waves/101.wav" +3200 \
        "$waves/101.wav" +100 "$waves/102.wav" +1500 \
        "$work/cut.wav"
    record_stop
    check "the probe ran to its end" [ "$probe_rc" -eq 0 ]
    check "five plays started" [ "$(plays true)" -eq 5 ]
    check "the damaged image was refused" [ "$(plays false)" -eq 1 ]

    # The null sink is digitally silent between sounds: anything above
    # -66 dBFS is sound.
    sound_spans "$work/rec.raw" 0.0005 0.05 >"$work/spans"
    sed 's/^/  heard (start end peak): /' "$work/spans"
    check "three separate sounds were heard" [ "$(wc -l <"$work/spans")" -eq 3 ]
    local -a s1 s2 s3
    read -r -a s1 < <(sed -n 1p "$work/spans")
    read -r -a s2 < <(sed -n 2p "$work/spans")
    read -r -a s3 < <(sed -n 3p "$work/spans")
    local d1 d2 d3
    d1=$(awk -v a="${s1[0]:-0}" -v b="${s1[1]:-0}" 'BEGIN { print b - a }')
    d2=$(awk -v a="${s2[0]:-0}" -v b="${s2[1]:-0}" 'BEGIN { print b - a }')
    d3=$(awk -v a="${s3[0]:-0}" -v b="${s3[1]:-0}" 'BEGIN { print b - a }')
    check "the move sound lasts its 0.29 s, its tail unclipped (heard $d1 s)" between "$d1" 0.28 0.33
    check "the move sound peaks near a fifth of full scale (${s1[2]:-?})" between "${s1[2]:-0}" 0.15 0.25
    check "move then win: the win sound plays whole, 0.1 + 2.05 s (heard $d2 s)" between "$d2" 2.05 2.35
    check "the win sound peaks near full scale, unclipped (${s2[2]:-?})" between "${s2[2]:-0}" 0.8 0.998
    check "win then move: the move sound cut the win sound off, 0.1 + 0.29 s (heard $d3 s)" between "$d3" 0.33 0.55
}

no_server() {
    export PULSE_SERVER="unix:$work/no-such-socket" HOME="$work" XDG_RUNTIME_DIR="$work"
    run_probe --wait 5000 --hold 200 --repeat 50 "$waves/102.wav" "$waves/101.wav"
    check "the probe ended cleanly (rc $probe_rc)" [ "$probe_rc" -eq 0 ]
    check "no output was found" grep -q "^output: unavailable" "$work/out"
    check "all 100 plays came back false" [ "$(plays false)" -eq 100 ]
    # $(NF-1) is a play's time in microseconds, awk's field, not the shell's.
    # shellcheck disable=SC2016
    check "no play took over 50 ms" awk '/^play:/ && $(NF-1) > 50000 { exit 1 }' "$work/out"
    check "at most one line on stderr ($(wc -l <"$work/err"))" [ "$(wc -l <"$work/err")" -le 1 ]
}

frozen_server() {
    command -v python3 >/dev/null || { echo "SKIP: python3 is needed for the hung server"; exit 77; }
    local socket="$work/hung.sock"
    python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1]); s.listen(64)
time.sleep(600)' "$socket" &
    HUNG_PID=$!
    for _ in $(seq 100); do [ -S "$socket" ] && break; sleep 0.05; done
    [ -S "$socket" ] || { echo "SKIP: could not make the hung server's socket"; exit 77; }
    export PULSE_SERVER="unix:$socket" HOME="$work" XDG_RUNTIME_DIR="$work"
    # Moves right away, then the end of the program while the search for an
    # output still waits on the server.
    run_probe --wait 0 --hold 300 "$waves/102.wav" +50 "$waves/102.wav" +50 "$waves/101.wav"
    check "the probe ended cleanly (rc $probe_rc)" [ "$probe_rc" -eq 0 ]
    check "the plays came back false" [ "$(plays false)" -eq 3 ]
    check "the program ended at once, not when the search gives up (${probe_ms} ms)" [ "$probe_ms" -lt 4000 ]
    check "at most one line on stderr" [ "$(wc -l <"$work/err")" -le 1 ]
}

no_module() {
    need_server
    # The probe alone in a folder of its own: the module is looked for
    # beside the program.
    mkdir "$work/alone"
    cp "$probe" "$work/alone/"
    probe="$work/alone/$(basename "$probe")"
    run_probe --wait 5000 --hold 200 --repeat 20 "$waves/102.wav"
    check "the probe ended cleanly (rc $probe_rc)" [ "$probe_rc" -eq 0 ]
    check "the module was found missing" grep -q "^output: no-module" "$work/out"
    check "all 20 plays came back false" [ "$(plays false)" -eq 20 ]
    check "at most one line on stderr ($(wc -l <"$work/err"))" [ "$(wc -l <"$work/err")" -le 1 ]
}

nothing_left() {
    need_server
    # Recorded, the null sink keeps time like a sound card rather than
    # running seconds ahead.
    record_start "$work/rec.raw" || { echo "FAIL: parec does not record the sink"; exit 1; }
    # Moves back to back, each cutting off the last before the server has
    # even made its stream; then the win sound, played to its end.
    local move=$waves/102.wav
    start_probe --hold 4000 "$move" "$move" "$move" "$move" "$move" "$move" "$move" "$move" +100 "$waves/101.wav"
    await_plays 9 || echo "  the plays did not come"
    sleep 2.8
    local streams
    streams=$(pactl list short sink-inputs | wc -l)
    check "the probe still runs while the server is asked" kill -0 "$probe_pid"
    check "no stream is left at the server ($streams)" [ "$streams" -eq 0 ]
    end_probe
    check "the probe ended cleanly (rc $probe_rc)" [ "$probe_rc" -eq 0 ]
    check "all nine plays started" [ "$(plays true)" -eq 9 ]
}

server_dies() {
    need_server
    start_probe --hold 300 "$waves/101.wav" +1500 "$waves/102.wav" +100 "$waves/102.wav"
    await_plays 1 || echo "  the first play did not come"
    # Half a second into the win sound.
    sleep 0.5
    pulse_stop
    end_probe
    check "the probe ended cleanly (rc $probe_rc)" [ "$probe_rc" -eq 0 ]
    check "the play before the server died started" [ "$(plays true)" -eq 1 ]
    check "the two after it came back false" [ "$(plays false)" -eq 2 ]
    check "at most one line on stderr ($(wc -l <"$work/err"))" [ "$(wc -l <"$work/err")" -le 1 ]
}

server_freezes() {
    need_server
    local started
    started=$(now_ms)
    start_probe --hold 300 "$waves/101.wav" +1000 "$waves/102.wav" +100 "$waves/102.wav"
    await_plays 1 || echo "  the first play did not come"
    sleep 0.3
    kill -STOP "$PULSE_PID"
    end_probe
    local ran_ms=$(($(now_ms) - started))
    kill -CONT "$PULSE_PID"
    check "the probe ended cleanly (rc $probe_rc)" [ "$probe_rc" -eq 0 ]
    check "three plays were made" [ "$(grep -c '^play:' "$work/out")" -eq 3 ]
    # $(NF-1) is a play's time in microseconds, awk's field, not the shell's.
    # shellcheck disable=SC2016
    check "no play took over 50 ms" awk '/^play:/ && $(NF-1) > 50000 { exit 1 }' "$work/out"
    check "the program ended at once (ran $ran_ms ms for 1.4 s of steps)" [ "$ran_ms" -lt 4000 ]
    check "at most one line on stderr ($(wc -l <"$work/err"))" [ "$(wc -l <"$work/err")" -le 1 ]
}

upgrade() {
    need_server
    # The probe and its module in a folder of their own, as an installed game.
    mkdir "$work/game"
    cp "$probe" "$module" "$work/game/"
    probe="$work/game/$(basename "$probe")"
    local installed
    installed="$work/game/$(basename "$module")"
    # A move, then one every 0.3 s for 7.5 s from 2.5 s on.
    local -a steps=("$waves/102.wav" +2500)
    for _ in $(seq 25); do steps+=("$waves/102.wav" +300); done
    start_probe --wait 5000 --hold 0 "${steps[@]}"
    await_plays 1 || echo "  the first play did not come"
    pulse_stop
    # The new module is written beside the old one and renamed over it; it
    # differs in one byte of its ELF header's padding.
    cp "$installed" "$work/game/new.so"
    printf '\x5a' | dd of="$work/game/new.so" bs=1 seek=15 conv=notrunc status=none
    mv "$work/game/new.so" "$installed"
    pulse_start "$work" || { echo "FAIL: the PulseAudio server did not start again"; exit 1; }
    end_probe
    check "the probe ended cleanly (rc $probe_rc)" [ "$probe_rc" -eq 0 ]
    check "the output was ready at the start" grep -q "^output: ready" "$work/out"
    check "the play before the upgrade started" [ "$(grep '^play:' "$work/out" | head -1 | awk '{ print $3 }')" = true ]
    check "the last five plays, after the restart, started" \
        [ "$(grep '^play:' "$work/out" | tail -5 | grep -c ' true ')" -eq 5 ]
    check "nothing was said about the module" [ "$(grep -c 'module' "$work/err")" -eq 0 ]
}

case "$case_name" in
    playback | no_server | frozen_server | no_module | nothing_left | server_dies | server_freezes | upgrade) "$case_name" ;;
    *) echo "unknown case $case_name"; exit 2 ;;
esac
[ "$failures" -eq 0 ]
