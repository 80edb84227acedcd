#!/usr/bin/env bash
# The game on a Wayland desktop, under weston.
#  (a) With an X server reachable as well (DISPLAY set, as XWayland gives
#      every Wayland session) the game's window appears on the X server.
#  (b) With no X server the game runs as a native Wayland client: title,
#      fixed size and application id as the compositor gets them, F2 and
#      Help > About open their dialogs, OK closes them and the keyboard is
#      the main window's again, F1 opens the help viewer, whose close button
#      leaves a running game; maximising the fixed window is undone, a
#      minimised modal dialog comes back when the main window is clicked, and
#      maximising and then minimising a dialog leaves the game running.
# weston runs on its X11 backend inside a private Xvfb: its headless backend
# has no keyboard or pointer, so no window would ever get the focus that F1
# and the menu keys need. Input goes in as X events to weston's window;
# what the game shows is read over AT-SPI and from screenshots.
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
a11y_launcher=/usr/libexec/at-spi-bus-launcher

if [ -z "${SLIDORA_WAYLAND_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "SKIPPED: dbus-run-session is not installed (dbus)"; exit 77; }
  SLIDORA_WAYLAND_SESSION=1 exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v 'Failed to set fd limit' >&2)
fi

source "$here/lib.sh"
[ -x "$bin/slidora" ] || e2e_skip "the game is not built"
command -v weston >/dev/null || e2e_skip "weston is not installed"
qt_plugins=$(find /usr/lib -path '*/qt6/plugins/platforms/libqwayland-generic.so' -print -quit 2>/dev/null)
[ -n "$qt_plugins" ] || e2e_skip "Qt's Wayland platform plugin is not installed (qt6-wayland)"
command -v import >/dev/null || e2e_skip "import is not installed (imagemagick)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || e2e_skip "pyatspi is missing for /usr/bin/python3 (python3-pyatspi)"
[ -x "$a11y_launcher" ] || e2e_skip "$a11y_launcher is missing (at-spi2-core)"

session_bus=$DBUS_SESSION_BUS_ADDRESS
E2E_NO_WINDOW_MANAGER=1 e2e_start_display
export DBUS_SESSION_BUS_ADDRESS=$session_bus
unset QT_QPA_PLATFORM   # the game chooses: that is what is tested here
export XDG_RUNTIME_DIR=$E2E_TMP/runtime XDG_SESSION_TYPE=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$a11y_launcher" --launch-immediately >"$E2E_TMP/a11y-bus.log" 2>&1 &
E2E_PIDS+=($!)

# A plain background and no panel: nothing on the screen but the game's
# windows, and no clock that changes pixels between two screenshots.
cat >"$E2E_TMP/weston.ini" <<INI
[core]
idle-time=0
[shell]
background-color=0xff203040
panel-position=none
locking=false
INI
export WAYLAND_DISPLAY=slidora-e2e
# weston's X11 backend now and then fails to set up at the first try.
for _ in 1 2 3; do
  weston --config="$E2E_TMP/weston.ini" --backend=x11-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" \
    --width=1024 --height=768 >"$E2E_TMP/weston.log" 2>&1 &
  weston_pid=$!
  for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || ! kill -0 "$weston_pid" 2>/dev/null && break
    sleep 0.1
  done
  kill -0 "$weston_pid" 2>/dev/null && break
  wait "$weston_pid" 2>/dev/null || true
done
E2E_PIDS+=("$weston_pid")
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && kill -0 "$weston_pid" 2>/dev/null \
  || { cat "$E2E_TMP/weston.log"; e2e_fail "weston did not start"; }
sleep 1

stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

# --- (a) An X server is there: the game uses it -----------------------------
e2e_run "$bin/slidora"
x_window=$(e2e_wait_window '^Slidora$') || { cat "$E2E_TMP/program.log"; e2e_fail "(a) with DISPLAY set, no game window on the X server"; }
eval "$(xdotool getwindowgeometry --shell "$x_window")"
x11_size="$WIDTH, $HEIGHT"
stop "$E2E_LAST_PID"
echo "(a) on the X server, client area $x11_size"

# --- (b) No X server: a native Wayland client -------------------------------
screen_display=$DISPLAY
x() { DISPLAY=$screen_display "$@"; }
# Keys and clicks go to weston's window; the pointer rests off weston's
# output, so no cursor shows in the screenshots.
x xdotool mousemove 1020 760
park_pointer() { x xdotool mousemove 1270 1010; }
key() { x xdotool key "$1"; }
click() { x xdotool mousemove "$1" "$2" click 1; park_pointer; }
shot() { x import -window root "$1"; }

WAYLAND_DEBUG=client env -u DISPLAY "$bin/slidora" >"$E2E_TMP/game.log" 2>&1 &
E2E_PIDS+=($!)
game_pid=$!
park_pointer

tree=$E2E_TMP/tree.txt
probe() { /usr/bin/python3 "$here/atspi_probe.py" "$@"; }
objects() { awk -F'\t' -v role="$1" -v name="$2" '$1 == role && $2 == name' "$tree"; }
# Waits until APP's tree holds every "role|name" given (showing ones only).
expect() {
  local app=$1 what=$2 _ object missing
  shift 2
  for _ in $(seq 40); do
    missing=
    if probe dump "$app" >"$tree" 2>"$E2E_TMP/probe.log"; then
      for object in "$@"; do
        IFS='|' read -r role name <<<"$object"
        objects "$role" "$name" | grep -q $'\t[^\t]*showing' || { missing=$object; break; }
      done
      [ -z "$missing" ] && return 0
    fi
    sleep 0.25
  done
  cat "$E2E_TMP/probe.log" 2>/dev/null || true
  e2e_fail "$what: no ${missing:-$app on the accessibility bus}"
}
expect_gone() {
  local app=$1 what=$2 role name _
  IFS='|' read -r role name <<<"$3"
  for _ in $(seq 40); do
    probe dump "$app" >"$tree" 2>/dev/null || return 0  # the application is gone
    objects "$role" "$name" | grep -q $'\t[^\t]*showing' || return 0
    sleep 0.25
  done
  e2e_fail "$what"
}
alive() { kill -0 "$game_pid" 2>/dev/null || { tail -20 "$E2E_TMP/game.log"; e2e_fail "the game ended: $1"; }; }

expect Slidora "(b) native start" "frame|Slidora" "label|Game:"
alive "at start"
[ -z "$(x xdotool search --name '^Slidora$' 2>/dev/null)" ] || e2e_fail "(b) the game went to an X server"
wire=$E2E_TMP/game.log
grep -q 'xdg_toplevel@[0-9]*\.set_title("Slidora")' "$wire" || e2e_fail "(b) the toplevel is not titled Slidora"
grep -q 'xdg_toplevel@[0-9]*\.set_app_id("app.slidora.Slidora")' "$wire" || e2e_fail "(b) the application id is not app.slidora.Slidora"
min=$(grep -o 'set_min_size([0-9]*, [0-9]*)' "$wire" | head -n 1)
max=$(grep -o 'set_max_size([0-9]*, [0-9]*)' "$wire" | head -n 1)
[ "$min" = "set_min_size($x11_size)" ] && [ "$max" = "set_max_size($x11_size)" ] \
  || e2e_fail "(b) the window is not fixed at the X11 size $x11_size: $min $max"
echo "(b) native Wayland: title, application id and fixed size $x11_size"

# The client area's place on the screen: its cream background, less the
# area's place inside the window that AT-SPI reports (window-relative, as
# Wayland clients know no more).
content_origin() {
  local bw bh bx by area _
  for _ in $(seq 20); do
    shot "$E2E_TMP/origin.png"
    probe dump Slidora >"$E2E_TMP/game-tree.txt" 2>/dev/null || true
    read -r bw bh bx by <<<"$(e2e_colour_box "$E2E_TMP/origin.png" 255,255,192)"
    area=$(awk -F'\t' -v size="$bw,$bh" '$1 == "filler" && $4 ~ ","size"$"' "$E2E_TMP/game-tree.txt" | head -n 1 | cut -f4)
    if [ -n "$area" ]; then
      IFS=, read -r ax ay _ _ <<<"$area"
      echo "$((bx - ax)) $((by - ay))"
      return 0
    fi
    sleep 0.2
  done
  return 1
}

# A click on the empty end of the menu bar.
focus_game() {
  local origin
  origin=$(content_origin) || e2e_fail "the game's client area is not on the screen"
  click $((${origin% *} + 300)) $((${origin#* } + 10))
}

# --- F2, OK ---------------------------------------------------------------
key F2
expect Slidora "F2" "dialog|Level Options" "push button|OK"
probe press Slidora "push button" OK || e2e_fail "the Level Options' OK could not be pressed"
expect_gone Slidora "Level Options stayed after OK" "dialog|Level Options"
expect Slidora "after OK" "label|Beginner - 1"
alive "after F2 and OK"
# weston offers no way for a client to take the keyboard back (no
# xdg-activation): the player clicks the main window, as on any desktop.
focus_game
key ctrl+n
expect Slidora "Ctrl+N after the dialog closed" "label|Beginner - 2"

# --- Help > About, OK ---------------------------------------------------------
key alt+h
expect Slidora "Alt+H" "menu item|About"
key a
expect Slidora "Help > About" "dialog|About Slidora" "push button|OK"
probe press Slidora "push button" OK || e2e_fail "the About box's OK could not be pressed"
expect_gone Slidora "the About box stayed after OK" "dialog|About Slidora"
focus_game
key ctrl+p
expect Slidora "Ctrl+P after the About box" "label|Beginner - 1"
alive "after About"

# --- Maximise on the fixed window is undone -----------------------------------
read -r ox oy <<<"$(content_origin)" || e2e_fail "the game's client area is not on the screen"
area_before=$(e2e_colour_box "$E2E_TMP/origin.png" 255,255,192)
width=${x11_size%%,*}
# Qt's own title bar: 30 pixels high, 18-pixel buttons 5 apart, 3 from the edge.
click $((ox + width - 9 - 23)) $((oy - 15))
sleep 1
alive "after a maximise request on its fixed window"
grep -q 'xdg_toplevel@[0-9]*\.unset_maximized()' "$wire" || e2e_fail "the maximised state was not undone"
shot "$E2E_TMP/after-maximise.png"
[ "$(e2e_colour_box "$E2E_TMP/after-maximise.png" 255,255,192)" = "$area_before" ] \
  || e2e_fail "the client area moved or changed size after maximise: $area_before"
echo "maximise: undone, the game lives"

# --- A minimised modal dialog comes back -------------------------------------
dialog_colour=255,224,192   # the Level Options' background
focus_game
key F2
expect Slidora "F2 again" "dialog|Level Options"
sleep 0.5
shot "$E2E_TMP/dialog.png"
read -r dw dh dx dy <<<"$(e2e_colour_box "$E2E_TMP/dialog.png" "$dialog_colour")"
[ "$dw" -gt 100 ] || e2e_fail "the Level Options dialog is not on the screen"
click $((dx + dw - 9 - 2 * 23)) $((dy - 15))
sleep 1
shot "$E2E_TMP/minimised.png"
[ "$(e2e_colour_box "$E2E_TMP/minimised.png" "$dialog_colour" 2>/dev/null)" != "$dw $dh $dx $dy" ] \
  || e2e_fail "the minimise button did not hide the dialog"
focus_game
sleep 1
shot "$E2E_TMP/back.png"
read -r bw bh _ _ <<<"$(e2e_colour_box "$E2E_TMP/back.png" "$dialog_colour")"
[ "$bw $bh" = "$dw $dh" ] || e2e_fail "the minimised dialog did not come back when the main window was clicked"
probe press Slidora "push button" OK || e2e_fail "the Level Options' OK could not be pressed after it came back"
expect_gone Slidora "Level Options stayed after OK" "dialog|Level Options"
alive "after a minimised dialog"
echo "minimise: the modal dialog came back"

# --- Maximise, then minimise, on each dialog: the game lives -------------------
# Qt's own title bar offers both on a dialog; weston ends a client whose
# surface does not match a maximised state it was configured with.
maximise_then_minimise() {
  local dialog=$1 colour=$2 w h dx dy
  shift 2
  # (expect() reads into "name": the dialog's name keeps a name of its own.)
  focus_game
  for keys in "$@"; do key "$keys"; sleep 0.3; done
  expect Slidora "$dialog opens" "dialog|$dialog"
  sleep 0.5
  shot "$E2E_TMP/max-min.png"
  read -r w h dx dy <<<"$(e2e_colour_box "$E2E_TMP/max-min.png" "$colour")"
  [ "$w" -gt 100 ] || e2e_fail "$dialog is not on the screen"
  click $((dx + w - 9 - 23)) $((dy - 15))
  sleep 1
  alive "after a maximise request on $dialog"
  shot "$E2E_TMP/max-min.png"
  read -r w h dx dy <<<"$(e2e_colour_box "$E2E_TMP/max-min.png" "$colour")"
  click $((dx + w - 9 - 2 * 23)) $((dy - 15))
  sleep 1
  alive "after a maximise and then a minimise request on $dialog"
  focus_game
  expect Slidora "$dialog back after the minimise" "dialog|$dialog" "push button|OK"
  probe press Slidora "push button" OK || e2e_fail "the OK of $dialog could not be pressed"
  expect_gone Slidora "$dialog stayed after OK" "dialog|$dialog"
  alive "after $dialog closed"
  echo "maximise, then minimise, on $dialog: the game lives"
}
maximise_then_minimise "Level Options" 255,224,192 F2
maximise_then_minimise "About Slidora" 255,255,128 alt+h a

# --- F1, and the help viewer's close button ------------------------------------
focus_game
shot "$E2E_TMP/before-help.png"
key F1
expect "Slidora Help" "F1" "filler|How to Play - Slidora Help"
sleep 0.5
shot "$E2E_TMP/help.png"
# The viewer's topic pane: the white that was not on the screen before.
white() { convert "$1" -fill black +opaque white "$2"; }
white "$E2E_TMP/before-help.png" "$E2E_TMP/white-before.png"
white "$E2E_TMP/help.png" "$E2E_TMP/white-after.png"
read -r pw ph px py <<<"$(convert "$E2E_TMP/white-after.png" "$E2E_TMP/white-before.png" -compose minus_src -composite \
  -trim -format '%w %h %X %Y' info:)"
pane=$(awk -F'\t' -v size="$pw,$ph" '$1 == "filler" && $4 ~ ","size"$"' "$tree" | head -n 1 | cut -f4)
[ -n "$pane" ] || e2e_fail "the viewer's topic pane ($pw x $ph) is not on the screen"
IFS=, read -r lx ly _ _ <<<"$pane"
IFS=, read -r _ _ vw _ <<<"$(objects filler "How to Play - Slidora Help" | cut -f4)"
click $((px - lx + vw - 9)) $((py - ly - 15))
expect_gone "Slidora Help" "the viewer's window stayed after its close button" "filler|How to Play - Slidora Help"
alive "after the help viewer closed"
focus_game
key ctrl+n
expect Slidora "Ctrl+N after the help viewer closed" "label|Beginner - 2"
echo "wayland end to end: ok"
