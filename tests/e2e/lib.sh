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
  # E2E_NO_WINDOW_MANAGER=1: the display hosts a nested compositor's window,
  # which must stay where it is.
  if [ -z "${E2E_NO_WINDOW_MANAGER:-}" ] && command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    E2E_WM_PID=$!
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

# Presses keys in the given window, made active first. (A key sent to one
# window alone fails when that key closes the window.)
e2e_press() {
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  xdotool key "$2"
}

# The board picture's top-left on screen, "x y" in device pixels, at the
# given scale (default 1). The field's green is the anchor: its top-left is
# board picture pixel (19, 19). The window may still be settling into its
# place, so look again until the whole field shows; fail if it never does.
e2e_find_board() {
  local scale=${1:-1} shot=$E2E_TMP/board-origin.png attempt width height fx fy
  for attempt in $(seq 20); do
    e2e_shot "$shot"
    read -r width height fx fy <<<"$(e2e_colour_box "$shot" 24,99,24)"
    if [ "$width" -eq $((357 * scale)) ] && [ "$height" -eq $((341 * scale)) ]; then
      echo "$((fx - 19 * scale)) $((fy - 19 * scale))"
      return 0
    fi
    sleep 0.2
  done
  return 1
}

# "left top width height" of a window's frame, from its client area and the
# frame extents the window manager reports.
frame_of() {
  local id=$1 x y w h l r t b
  read -r x y w h <<<"$(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
      /^  Width/{w=$2} /^  Height/{h=$2} END{print x, y, w, h}')"
  read -r l r t b <<<"$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -E 's/.*= //; s/,//g')"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# Where a frame of the given size lands on the 1024 x 768 screen. The main
# window, the level options and win dialogs keep half twips (an odd pixel
# left over is rounded up); the About box drops them (rounded down).
expected_offset() {
  local screen=$1 size=$2 rule=$3 spare=$(($1 - $2))
  if [ "$rule" = half ]; then echo $(((spare + 1) / 2)); else echo $((spare / 2)); fi
}

check_centred() {
  local id=$1 rule=$2 name=$3 left top width height
  read -r left top width height <<<"$(frame_of "$id")"
  [ "$top" -eq "$(expected_offset 768 "$height" "$rule")" ] || e2e_fail "$name: frame top $top for height $height"
  [ "$left" -eq "$(expected_offset 1024 "$width" "$rule")" ] || e2e_fail "$name: frame left $left for width $width"
}
