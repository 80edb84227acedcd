#!/bin/bash
# The game's real main window with the real sound player, heard at a private
# sound server's null sink, on either stack a desktop runs.
#
#   seam_test.sh CASE STACK SEAM_PROBE [MOVES]
#     STACK     pulseaudio or pipewire
#     scene     an accepted move is heard as one move sound, a refused press
#               is silent, a second move 0.1 s after the first cuts it off,
#               the winning click is heard as the applause
#     moves     MOVES (default 40) accepted moves 0.4 s apart: as many move
#               sounds, each whole (0.28-0.30 s) and without a hole; on
#               PipeWire, whose graph may drop a block, most of them
#     restart   the server restarted mid-game: moves are heard again within
#               5 s of the server being back
#     late      the game started before the server: the same
#     frozen    the server stopped (SIGSTOP) mid-game: the UI thread never
#               stalls and the game ends at once
# In every case nothing reaches stderr but the one line the game may print
# when it finds no sound. Exits 77 (skipped) only when STACK is not installed.
set -u
case_name=$1 stack=$2 probe=$3 moves=${4:-40}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/pulse_session.sh"
export QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled:

work=$(mktemp -d "${TMPDIR:-/tmp}/slidora-seam.XXXXXX")
cleanup() {
    [ -n "${probe_pid:-}" ] && kill "$probe_pid" 2>/dev/null && wait "$probe_pid" 2>/dev/null
    record_stop
    sound_server_stop all
    rm -rf "$work"
}
trap cleanup EXIT

failures=0

# A test's PipeWire runs without real-time priority: on a shared machine its
# graph drops blocks of streams that had data waiting (the game sees no
# underflow), up to a few sounds a run. A block dropped inside a sound is a
# hole; one at its start or end shortens the sound by that block, 512 frames
# (11.6 ms) or less. Those are the server's, not the game's: on PipeWire a
# sound may be up to two blocks short. The move sound lasts 0.29 s.
shortest_move=0.28
[ "$stack" = pipewire ] && shortest_move=0.256

sound_stack_installed "$stack" || { echo "SKIP: $stack (or pactl, parec, sox) is not installed"; exit 77; }
server_up() {
    sound_server_start "$stack" "$work" && return 0
    echo "FAIL: the $stack server did not start"
    tail -n 5 "$work"/*.log
    exit 1
}
recording() {
    record_start "$work/$1" && return 0
    echo "FAIL: parec does not record the sink"
    exit 1
}

# The probe in the background: stdout to $work/out, stderr to $work/err.
start_probe() {
    "$probe" "$@" >"$work/out" 2>"$work/err" &
    probe_pid=$!
}
end_probe() {
    for _ in $(seq 1200); do kill -0 "$probe_pid" 2>/dev/null || break; sleep 0.05; done
    probe_end_ms=$(now_ms)
    kill "$probe_pid" 2>/dev/null
    wait "$probe_pid"
    probe_rc=$?
    probe_pid=
    grep -v '^event: solve' "$work/out" | sed 's/^/  probe: /'
    sed 's/^/  probe stderr: /' "$work/err"
}
# Waits, up to 20 s, until the probe has made COUNT moves: a slow start (a
# sanitizer build on a loaded machine) must not shorten what is listened to.
wait_for_moves() {
    for _ in $(seq 400); do
        [ "$(events move | wc -l)" -ge "$1" ] && return 0
        kill -0 "$probe_pid" 2>/dev/null || return 0
        sleep 0.05
    done
}
value() { awk -v k="$1:" '$1 == k { print $2; exit }' "$work/out"; }
events() { awk -v n="$1" '$1 == "event:" && $2 == n { print $3 }' "$work/out"; }

# Qt's offscreen platform notes a feature it lacks; that line is the test's
# set-up speaking, not the game.
game_stderr_lines() { grep -vc 'does not support propagateSizeHints' "$work/err"; }
common_checks() {
    check "the game ended cleanly (rc $probe_rc)" [ "$probe_rc" -eq 0 ]
    check "at most one line on stderr ($(game_stderr_lines))" [ "$(game_stderr_lines)" -le 1 ]
}

# The spans of a recording, shown and kept in $work/spans.
spans_of() {
    sound_spans "$work/$1" 0.0005 "$2" >"$work/spans"
    awk '{ printf "  heard: %s-%s s, peak %s\n", $1, $2, $3 }' "$work/spans" | head -n 12
    [ "$(wc -l <"$work/spans")" -le 12 ] || echo "  heard: ... $(wc -l <"$work/spans") sounds in all"
}
# A sound heard whole: its length D in [D_LO, D_HI] and its peak P in [P_LO, P_HI].
heard_whole() {  # heard_whole D D_LO D_HI P P_LO P_HI
    between "$1" "$2" "$3" && between "$4" "$5" "$6"
}
# The first span starting within [T - 0.15, T + 0.3]: "start end peak". The
# times are lined up on the first move, whose own delay may be longer than
# another's by a block or two of the server's.
span_near() { awk -v t="$1" '$1 >= t - 0.15 && $1 <= t + 0.3 { print; exit }' "$work/spans"; }
rms() { sox -t raw -r 44100 -e signed -b 16 -c 1 "$work/$1" -n trim "$2" "$3" stat 2>&1 | awk '/RMS +amplitude/ { print $3 }'; }

scene() {
    server_up
    recording rec.raw
    start_probe scene --wait 5000
    end_probe
    record_stop
    common_checks
    check "the output was ready" [ "$(value output)" = ready ]
    spans_of rec.raw 0.05
    # Event times on the recording's clock, lined up on the first move.
    local first_move first_span
    first_move=$(events move | head -n 1)
    first_span=$(awk 'NR == 1 { print $1 }' "$work/spans")
    if [ -z "$first_move" ] || [ -z "$first_span" ]; then
        echo "FAIL: no move was heard"
        exit 1
    fi
    # Seconds on the recording of an event, from its wall clock.
    at() { awk -v e="$(($1 - first_move))" -v s="$first_span" 'BEGIN { printf "%.3f", s + e / 1000 }'; }
    local -a move cut win
    read -r -a move < <(span_near "$(at "$first_move")")
    local d
    d=$(awk -v a="${move[0]:-0}" -v b="${move[1]:-0}" 'BEGIN { print b - a }')
    check "an accepted move is one move sound, whole ($d s, peak ${move[2]:-?})" \
        heard_whole "$d" "$shortest_move" 0.31 "${move[2]:-0}" 0.1 0.3

    local refused
    refused=$(at "$(events refused)")
    # $1 is the span's start, awk's own field, not the shell's.
    # shellcheck disable=SC2016
    check "the refused press is silent" \
        awk -v t="$refused" '$1 >= t - 0.05 && $1 <= t + 1.0 { exit 1 }' "$work/spans"

    read -r -a cut < <(span_near "$(at "$(events move | sed -n 2p)")")
    d=$(awk -v a="${cut[0]:-0}" -v b="${cut[1]:-0}" 'BEGIN { print b - a }')
    check "two moves 0.1 s apart: one run of 0.1 + 0.29 s ($d s)" between "$d" 0.36 0.46
    # Cut off, the first sound leaves the second alone; were both to play,
    # their hiss would add up to about 1.4 times the level.
    local alone both
    alone=$(rms rec.raw "$(awk -v s="${cut[0]:-0}" 'BEGIN { print s + 0.02 }')" 0.06)
    both=$(rms rec.raw "$(awk -v s="${cut[0]:-0}" 'BEGIN { print s + 0.14 }')" 0.06)
    local ratio
    ratio=$(awk -v a="$alone" -v b="$both" 'BEGIN { if (a > 0) print b / a; else print 0 }')
    check "the second move cut the first off (level after/before the second: $ratio)" between "$ratio" 0.75 1.2

    read -r -a win < <(span_near "$(at "$(events win)")")
    d=$(awk -v a="${win[0]:-0}" -v b="${win[1]:-0}" 'BEGIN { print b - a }')
    check "the winning click is the applause, whole ($d s, peak ${win[2]:-?})" \
        heard_whole "$d" 1.95 2.15 "${win[2]:-0}" 0.8 1.0
}

moves() {
    server_up
    recording rec.raw
    start_probe moves "$moves" 400 --wait 5000
    end_probe
    record_stop
    common_checks
    check "the output was ready" [ "$(value output)" = ready ]
    check "$moves moves were made" [ "$(events move | wc -l)" -eq "$moves" ]
    # What the game answers for: the server never found one of its streams empty.
    check "no stream of the game's ran dry (underflows: $(value underflows))" [ "$(value underflows)" = 0 ]
    # Sounds 0.4 s apart, told apart by the silence between them; each whole.
    spans_of rec.raw 0.03
    check "$moves sounds heard ($(wc -l <"$work/spans"))" [ "$(wc -l <"$work/spans")" -eq "$moves" ]
    # The spans' ends are rounded to the millisecond.
    local long short clipped
    long=$(awk '$2 - $1 > 0.3005 { printf "%s-%s ", $1, $2 }' "$work/spans")
    check "none lasts over 0.30 s ${long:+(not: $long)}" [ -z "$long" ]
    short=$(awk -v s="$shortest_move" '$2 - $1 < s - 0.0005 { printf "%s-%s ", $1, $2 }' "$work/spans")
    check "each lasts $shortest_move s or more ${short:+(not: $short)}" [ -z "$short" ]
    clipped=$(awk '$2 - $1 < 0.2795 { n++ } END { print n + 0 }' "$work/spans")
    # The move sound has no quiet stretch of even 1 ms: a 3 ms gap inside one
    # is a hole. Count the sounds that have one.
    spans_of rec.raw 0.003 >/dev/null
    local holed
    holed=$(awk '{ if (NR > 1 && $1 - end < 0.03) { if (!counted) { n++; counted = 1 } } else counted = 0; end = $2 }
        END { print n + 0 }' "$work/spans")
    if [ "$stack" = pipewire ]; then
        # The server's drops are shown, not judged one by one; a game that
        # clipped or broke its own sounds would spoil most of them.
        echo "  sounds the server's graph dropped a block of: $holed with a hole, $clipped at an end"
        check "most sounds whole ($((moves - holed - clipped)) of $moves)" [ $((2 * (holed + clipped))) -le "$moves" ]
    else
        check "no sound with a hole ($holed)" [ "$holed" -eq 0 ]
    fi
}

# Sound is back within 5 s of BACK_MS: the first sound in REC, on the wall
# clock, is no later.
heard_again_within_5s() {
    local back=$1 rec=$2
    spans_of "$rec" 0.05
    local first
    first=$(awk 'NR == 1 { print $1 }' "$work/spans")
    [ -n "$first" ] || { check "sound came back" false; return; }
    local heard=$((RECORD_T0_MS + $(awk -v s="$first" 'BEGIN { printf "%d", s * 1000 }')))
    check "sound came back $((heard - back)) ms after the server" [ $((heard - back)) -le 5000 ]
    check "and the moves after it were heard ($(wc -l <"$work/spans") sounds)" [ "$(wc -l <"$work/spans")" -ge 5 ]
}

# Starts the server while the probe plays on, records from then on (back_ms:
# when the server was back) until the probe has ended, and checks its end.
listen_once_the_server_is_back() {
    server_up
    back_ms=$(now_ms)
    recording after.raw
    end_probe
    record_stop
    common_checks
}

restart() {
    server_up
    recording before.raw
    start_probe moves 40 400 --wait 5000
    wait_for_moves 4
    sleep 0.5  # the fourth sound heard out
    record_stop
    sound_server_stop
    sleep 1
    listen_once_the_server_is_back
    spans_of before.raw 0.05
    check "moves were heard before the restart" [ "$(wc -l <"$work/spans")" -ge 3 ]
    heard_again_within_5s "$back_ms" after.raw
}

late() {
    # Made and stopped to set the scene up; the game starts without it.
    server_up
    sound_server_stop
    start_probe moves 40 400
    sleep 2
    listen_once_the_server_is_back
    check "the game began without sound" [ "$(value output)" != ready ]
    heard_again_within_5s "$back_ms" after.raw
}

frozen() {
    server_up
    start_probe moves 20 400 --wait 5000
    wait_for_moves 3
    sound_server_signal STOP
    end_probe
    local exit_ms=$((probe_end_ms - $(value exiting)))
    sound_server_signal CONT
    common_checks
    check "the output was ready before the server froze" [ "$(value output)" = ready ]
    check "20 moves were made" [ "$(events move | wc -l)" -eq 20 ]
    check "the UI thread never stalled (longest $(value stall-max-ms) ms)" [ "$(value stall-max-ms)" -lt 1000 ]
    check "no press took over 100 ms ($(value press-max-us) us)" [ "$(value press-max-us)" -lt 100000 ]
    check "the game ended at once ($exit_ms ms after its last step)" [ "$exit_ms" -lt 2000 ]
}

case "$case_name" in
    scene | moves | restart | late | frozen) "$case_name" ;;
    *) echo "unknown case $case_name"; exit 2 ;;
esac
[ "$failures" -eq 0 ]
