# Sourced by the playback tests and the latency bench: a private PulseAudio
# server with one null sink, and a recorder on that sink's monitor.
#
#   pulse_start DIR      start the server in DIR; returns 1 if it cannot
#   record_start FILE    record the sink to FILE (s16le, mono, 44100 Hz)
#   record_stop
#   pulse_stop
# Everything the server and its clients write goes under DIR.

PULSE_SINK_NAME=slidora_test

pulse_start() {
    local dir=$1
    command -v pulseaudio >/dev/null && command -v parec >/dev/null || return 1
    mkdir -p "$dir/run" "$dir/home"
    chmod 700 "$dir/run"
    export PULSE_RUNTIME_PATH="$dir/run" XDG_RUNTIME_DIR="$dir/run" HOME="$dir/home"
    export PULSE_SERVER="unix:$dir/run/native"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --log-target=stderr \
        --load="module-null-sink sink_name=$PULSE_SINK_NAME rate=44100" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$dir/run/native" \
        >"$dir/pulseaudio.log" 2>&1 &
    PULSE_PID=$!
    local i
    for i in $(seq 50); do
        pactl info >/dev/null 2>&1 && return 0
        kill -0 "$PULSE_PID" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

pulse_stop() {
    [ -n "${PULSE_PID:-}" ] || return 0
    kill "$PULSE_PID" 2>/dev/null
    wait "$PULSE_PID" 2>/dev/null
    PULSE_PID=
}

record_start() {
    RECORD_FILE=$1
    : >"$RECORD_FILE"
    parec --latency-msec=10 -d "$PULSE_SINK_NAME.monitor" --rate=44100 --channels=1 \
        --format=s16le --raw >"$RECORD_FILE" 2>/dev/null &
    RECORD_PID=$!
    # parec takes a second or so to start streaming.
    local i
    for i in $(seq 100); do
        [ "$(stat -c %s "$RECORD_FILE")" -gt 8820 ] && return 0
        sleep 0.05
    done
    return 1
}

record_stop() {
    [ -n "${RECORD_PID:-}" ] || return 0
    kill -TERM "$RECORD_PID" 2>/dev/null
    wait "$RECORD_PID" 2>/dev/null
    RECORD_PID=
}

# Prints the sounds in a recording, one a line: start and end in seconds and
# the peak (0..1). Samples quieter than THRESHOLD (0..1) count as silence;
# a sound ends after GAP seconds of silence.
sound_spans() {
    local file=$1 threshold=${2:-0.01} gap=${3:-0.05}
    sox -t raw -r 44100 -e signed -b 16 -c 1 "$file" -t dat - 2>/dev/null | awk -v th="$threshold" -v gap="$gap" '
        /^;/ { next }
        {
            t = $1; v = $2 < 0 ? -$2 : $2
            if (v >= th) {
                if (!on || t - last > gap) { if (on) printf "%.3f %.3f %.3f\n", start, last, peak; on = 1; start = t; peak = 0 }
                last = t; if (v > peak) peak = v
            }
        }
        END { if (on) printf "%.3f %.3f %.3f\n", start, last, peak }'
}
