#!/usr/bin/env bash
# The window rules checked on the desktop you are sitting at (KWin, sway,
# any X11 window manager or XWayland), for desktops the test command cannot
# start as root: centring by the frame over several starts, each modal
# dialog deaf to a close request, back from a minimise, its size kept on a
# full-screen or maximise request, and F1 bringing help forward.
#   tests/desktop/check_window_rules.sh BUILD/bin [DESKTOP-NAME]
# Runs the game on the session's X server ($DISPLAY; under Wayland that is
# XWayland) and moves the mouse and presses keys there: leave the desktop
# alone while it runs. Needs xdotool, wmctrl, x11-utils.
set -euo pipefail
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/../e2e" && pwd)
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run this inside a desktop session" >&2; exit 2; }
source "$here/lib.sh"
export QT_QPA_PLATFORM=xcb
RULES_DESKTOP=${2:-this desktop}
source "$here/window_rules.sh"

check_main_window_starts 10
start_game
check_size_request "$GAME" "the main window" fullscreen
check_size_request "$GAME" "the main window" maximized_vert,maximized_horz
check_modal_dialog "Level Options" half open_options Return
check_modal_dialog "About Slidora" whole open_about Return
check_modal_dialog "You Win!!" half open_win Return
check_help_comes_forward
stop_game
echo "$RULES_DESKTOP: window rules ok"
