#!/usr/bin/env bash
# The main window, the level options and About dialogs in real windows under a
# window manager: centred on the screen by their rules, frame included; the
# dialogs deaf to Escape, Alt+F4 and the title bar's close button, closed by
# Enter on the focused button.
set -euo pipefail
bin=$1
source "$(dirname "$0")/lib.sh"
command -v xprop >/dev/null || e2e_skip "xprop is not installed"
command -v xwininfo >/dev/null || e2e_skip "xwininfo is not installed"
e2e_start_display

is_open() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# Escape, Alt+F4 and a click on the frame's top-right corner (where openbox
# puts its close button) must all leave the dialog open.
check_refuses_closing() {
  local id=$1 name=$2 left top width height
  xdotool key --window "$id" Escape
  sleep 0.3
  is_open "$name" || e2e_fail "$name closed on Escape"
  xdotool windowactivate --sync "$id" 2>/dev/null || true
  xdotool key alt+F4
  sleep 0.3
  is_open "$name" || e2e_fail "$name closed on Alt+F4"
  read -r left top width height <<<"$(frame_of "$id")"
  xdotool mousemove $((left + width - 10)) $((top + 10)) click 1
  sleep 0.3
  is_open "$name" || e2e_fail "$name closed by the title bar's close button"
}

client_pixel() {
  local id=$1 shot=$2 x y
  read -r x y <<<"$(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')"
  e2e_pixel "$shot" $((x + $3)) $((y + $4))
}

# A dialog just opened: centred by its rule, its background where no control
# stands, and no way out but its own buttons.
check_dialog() {
  local id=$1 name=$2 rule=$3 background=$4 shot=$E2E_TMP/$5.png
  sleep 0.5
  check_centred "$id" "$rule" "$name"
  e2e_shot "$shot"
  [ "$(client_pixel "$id" "$shot" 3 3)" = "$background" ] || e2e_fail "$name: background"
  check_refuses_closing "$id" "$name"
  xdotool windowactivate --sync "$id" 2>/dev/null || true
}

e2e_run "$bin/slidora"
game=$(e2e_wait_window '^Slidora$') || e2e_fail "the game's window did not appear"
sleep 0.5
check_centred "$game" half "the main window"
xdotool windowactivate --sync "$game" 2>/dev/null || true

# New Game opens the level options dialog.
xdotool key --window "$game" F2
options=$(e2e_wait_window '^Level Options$') || e2e_fail "F2 did not open the level options dialog"
check_dialog "$options" "^Level Options$" half "255,224,192" options
xdotool key Tab space  # Random Level: the dialog stays open
sleep 0.3
is_open "^Level Options$" || e2e_fail "Random Level closed the dialog"
xdotool key Tab Return  # back to OK, which takes the choice and closes
sleep 0.5
is_open "^Level Options$" && e2e_fail "Enter on OK did not close the level options dialog"
kill -0 "$E2E_LAST_PID" 2>/dev/null || e2e_fail "the game ended with the dialog"

# Help, About.
xdotool windowactivate --sync "$game" 2>/dev/null || true
xdotool key --window "$game" alt+h
sleep 0.3
xdotool key a
about=$(e2e_wait_window '^About Slidora$') || e2e_fail "Help, About did not open the About box"
check_dialog "$about" "^About Slidora$" whole "255,255,128" about
xdotool key Return
sleep 0.5
is_open "^About Slidora$" && e2e_fail "Enter did not close the About box"
kill -0 "$E2E_LAST_PID" 2>/dev/null || e2e_fail "the game ended with the About box"

if [ -n "${E2E_KEEP_SHOTS:-}" ]; then cp "$E2E_TMP"/*.png "$E2E_KEEP_SHOTS"/; fi
echo "dialogs end to end: ok"
