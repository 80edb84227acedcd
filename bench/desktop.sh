# Shared by the benchmark scripts: a private X server with openbox and a
# private PulseAudio server with a null sink, both stopped on exit. Source it
# with root set to the source tree.
. "$root/tests/e2e/lib.sh"
. "$root/tests/sound/pulse_session.sh"
trap 'pulse_stop; e2e_cleanup' EXIT
e2e_start_display
pulse_start "$E2E_TMP/pulse" || { echo "cannot start a PulseAudio server here"; exit 1; }
export XDG_RUNTIME_DIR=$E2E_TMP/pulse/run
