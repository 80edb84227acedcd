# Shared set-up for the end-to-end tests: a private X server with a window
# manager, the game started on it, and pixel probes on screenshots.
# Source it; call e2e_start_display first. Everything started is stopped on exit.

E2E_PIDS=()
E2E_TMP=$(mktemp -d)

e2e_cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_skip() { echo "SKIPPED: $*"; exit 77; }
e2e_fail() { echo "FAILED: $*"; exit 1; }

# Starts Xvfb on a free display (1024 x 768) and openbox on it.
e2e_start_display() {
  command -v Xvfb >/dev/null || e2e_skip "Xvfb is not installed"
  command -v xdotool >/dev/null || e2e_skip "xdotool is not installed"
  local display
  for display in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] && continue
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    export DISPLAY=":$display"
    local i
    for i in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 || e2e_fail "Xvfb did not start"
    break
  done
  [ -n "${DISPLAY:-}" ] || e2e_skip "no free X display"
  export DBUS_SESSION_BUS_ADDRESS=disabled:
  export QT_QPA_PLATFORM=xcb
  # A private sound server is not wanted here: no sound is fine.
  export PULSE_SERVER="unix:$E2E_TMP/no-sound-server"
  if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    sleep 0.5
  fi
}

# Starts a program in the background and remembers it.
e2e_run() {
  "$@" >"$E2E_TMP/program.log" 2>&1 &
  E2E_PIDS+=($!)
  E2E_LAST_PID=$!
}

# Waits for a visible window whose name matches; prints its id.
e2e_wait_window() {
  local name=$1 id i
  for i in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

e2e_shot() { import -window root "$1"; }

# The colour of one pixel of a screenshot, as "r,g,b".
e2e_pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

# The bounding box "w h x y" of all pixels of one colour ("r,g,b").
e2e_colour_box() {
  convert "$1" -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" -trim -format '%w %h %X %Y' info:
}
