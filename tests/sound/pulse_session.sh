# Sourced by the sound tests and the benches: a private sound server with one
# null sink, on either of the stacks a desktop runs, and a recorder on that
# sink's monitor. Every process here is started and stopped by its id.
#
#   sound_stack_installed STACK  true when STACK's programs are installed
#   sound_server_start STACK DIR start STACK in DIR; returns 1 if it cannot
#                                STACK: pulseaudio, or pipewire (PipeWire,
#                                WirePlumber and pipewire-pulse on a session
#                                bus of their own)
#   sound_server_stop            stop it (DIR stays: it may start again there)
#   sound_server_signal SIG      send SIG (STOP, CONT) to every server process
#   pulse_start DIR / pulse_stop the same with STACK pulseaudio
#   record_start FILE            record the sink to FILE (s16le, mono, 44100 Hz);
#                                sets RECORD_T0_MS, the wall clock of the
#                                file's first sample, roughly
#   record_stop
#   check WHAT CONDITION...      runs CONDITION, prints "ok: WHAT" or "FAIL: WHAT"
#                                and counts failures in $failures
#   between V LO HI, now_ms      small helpers of the test scripts
# Everything the server and its clients write goes under DIR.
# shellcheck shell=bash

PULSE_SINK_NAME=slidora_test
SOUND_SERVER_PIDS=()
SOUND_BUS_PID=

sound_stack_installed() {
    command -v parec >/dev/null && command -v pactl >/dev/null && command -v sox >/dev/null || return 1
    case $1 in
        pulseaudio) command -v pulseaudio >/dev/null ;;
        pipewire) command -v pipewire >/dev/null && command -v wireplumber >/dev/null &&
            command -v pipewire-pulse >/dev/null && command -v dbus-daemon >/dev/null ;;
        *) return 1 ;;
    esac
}

# Waits up to 10 s for the server to answer and to have the sink.
sound_server_await() {
    local pid
    for _ in $(seq 100); do
        pactl list short sinks 2>/dev/null | grep -q "$PULSE_SINK_NAME" && return 0
        for pid in "${SOUND_SERVER_PIDS[@]}"; do kill -0 "$pid" 2>/dev/null || return 1; done
        sleep 0.1
    done
    return 1
}

sound_server_start() {
    local stack=$1 dir=$2
    sound_stack_installed "$stack" || return 1
    mkdir -p "$dir/run" "$dir/home"
    chmod 700 "$dir/run"
    export XDG_RUNTIME_DIR="$dir/run" HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config"
    SOUND_SERVER_PIDS=()
    case $stack in
        pulseaudio) start_pulseaudio "$dir" ;;
        pipewire) start_pipewire "$dir" ;;
    esac
    sound_server_await
}

start_pulseaudio() {
    local dir=$1
    export PULSE_RUNTIME_PATH="$dir/run" PULSE_SERVER="unix:$dir/run/native"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --log-target=stderr \
        --load="module-null-sink sink_name=$PULSE_SINK_NAME rate=44100" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$dir/run/native" \
        >>"$dir/pulseaudio.log" 2>&1 &
    SOUND_SERVER_PIDS=($!)
}

# The sink is made by PipeWire's own configuration, so it is there as soon as
# the server is, also after a restart.
start_pipewire() {
    local dir=$1
    unset PULSE_RUNTIME_PATH
    export PULSE_SERVER="unix:$dir/run/pulse/native"
    mkdir -p "$XDG_CONFIG_HOME/pipewire/pipewire.conf.d"
    cat >"$XDG_CONFIG_HOME/pipewire/pipewire.conf.d/null-sink.conf" <<CONF
context.objects = [
  { factory = adapter
    args = {
      factory.name = support.null-audio-sink
      node.name = "$PULSE_SINK_NAME"
      media.class = Audio/Sink
      audio.position = [ MONO ]
      audio.rate = 44100
      monitor.channel-volumes = true
    }
  }
]
CONF
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/run/bus"
    if [ -z "$SOUND_BUS_PID" ] || ! kill -0 "$SOUND_BUS_PID" 2>/dev/null; then
        rm -f "$dir/run/bus"
        dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" >>"$dir/dbus.log" 2>&1 &
        SOUND_BUS_PID=$!
        for _ in $(seq 50); do [ -S "$dir/run/bus" ] && break; sleep 0.05; done
    fi
    rm -f "$dir/run/pipewire-0"  # a stale one would pass for the new server's
    pipewire >>"$dir/pipewire.log" 2>&1 &
    SOUND_SERVER_PIDS+=($!)
    # WirePlumber gives up at once when PipeWire is not listening yet, and
    # without it no stream is ever linked to the sink.
    for _ in $(seq 100); do [ -S "$dir/run/pipewire-0" ] && break; sleep 0.05; done
    wireplumber >>"$dir/wireplumber.log" 2>&1 &
    SOUND_SERVER_PIDS+=($!)
    pipewire-pulse >>"$dir/pipewire-pulse.log" 2>&1 &
    SOUND_SERVER_PIDS+=($!)
}

# Stops the server; with "all", PipeWire's session bus too.
sound_server_stop() {
    local pid
    for pid in "${SOUND_SERVER_PIDS[@]}"; do kill -CONT "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; done
    for pid in "${SOUND_SERVER_PIDS[@]}"; do wait "$pid" 2>/dev/null; done
    SOUND_SERVER_PIDS=()
    if [ "${1:-}" = all ] && [ -n "$SOUND_BUS_PID" ]; then
        kill "$SOUND_BUS_PID" 2>/dev/null
        wait "$SOUND_BUS_PID" 2>/dev/null
        SOUND_BUS_PID=
    fi
}

sound_server_signal() {
    local pid
    for pid in "${SOUND_SERVER_PIDS[@]}"; do kill -"$1" "$pid" 2>/dev/null; done
}

pulse_start() {
    sound_server_start pulseaudio "$1" && PULSE_PID=${SOUND_SERVER_PIDS[0]}
}

pulse_stop() {
    sound_server_stop all
    # PULSE_PID is for the scripts that source this file (they signal the
    # server by it), which a check of this file alone cannot see.
    # shellcheck disable=SC2034
    PULSE_PID=
}

# An idle PulseAudio null sink runs up to two seconds ahead of real time;
# a recorder held at low latency for two seconds before the first sound
# keeps it in step, so sounds are heard when they are played.
record_start() {
    RECORD_FILE=$1
    : >"$RECORD_FILE"
    local started
    started=$(date +%s%3N)
    parec --latency-msec=20 -d "$PULSE_SINK_NAME.monitor" --rate=44100 --channels=1 \
        --format=s16le --raw >"$RECORD_FILE" 2>/dev/null &
    RECORD_PID=$!
    # parec takes a second or so to start streaming; on a busy machine
    # PipeWire's session manager may take several to link it to the sink.
    RECORD_T0_MS=
    for _ in $(seq 400); do
        if [ -z "$RECORD_T0_MS" ] && [ "$(stat -c %s "$RECORD_FILE")" -gt 0 ]; then
            local bytes now
            bytes=$(stat -c %s "$RECORD_FILE")
            now=$(date +%s%3N)
            RECORD_T0_MS=$((now - bytes / 88))
        fi
        if [ -n "$RECORD_T0_MS" ] && [ $(($(date +%s%3N) - started)) -ge 2000 ]; then return 0; fi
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

# The test scripts' checks: each prints its verdict; the script fails at its
# end when $failures is not 0.
check() {  # check DESCRIPTION CONDITION...
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
between() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }'; }
now_ms() { date +%s%3N; }
