#!/usr/bin/env bash
# The game in a real window: restart a puzzle with Ctrl+R, move pieces with
# the mouse, and check the screen at known pixels of the board.
set -euo pipefail
bin=$1
source "$(dirname "$0")/lib.sh"
e2e_start_display

e2e_run "$bin/slidora"
window=$(e2e_wait_window '^Slidora$') || e2e_fail "the game's window did not appear"
sleep 0.5
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key --window "$window" ctrl+r
sleep 0.5

origin=$(e2e_find_board) || e2e_fail "no whole board field on screen"
read -r ox oy <<<"$origin"  # board picture pixel (0, 0)
shot=$E2E_TMP/start.png
e2e_shot "$shot"
pixel() { e2e_pixel "$1" $((ox + $2)) $((oy + $3)); }

# Beginner 1: the target at column 0 of row 2, its picture from (23, 135).
[ "$(pixel "$shot" 23 135)" = "24,99,24" ] || e2e_fail "the target's corner is not field green"
[ "$(pixel "$shot" 75 159)" != "24,99,24" ] || e2e_fail "no target piece at column 0"
[ "$(pixel "$shot" 180 40)" = "24,99,24" ] || e2e_fail "the bare field is not green"
[ "$(pixel "$shot" 0 100)" = "0,0,0" ] || e2e_fail "the board's outer edge is not black"

# A right press moves the target one cell (56 pixels) to the right.
xdotool mousemove $((ox + 75)) $((oy + 159)) click 3
sleep 0.4
shot=$E2E_TMP/moved.png
e2e_shot "$shot"
[ "$(pixel "$shot" 40 159)" = "24,99,24" ] || e2e_fail "column 0 of row 2 is not free after the move"
[ "$(pixel "$shot" $((75 + 56)) 159)" != "24,99,24" ] || e2e_fail "the target is not at column 1"

# A left press on piece 8 (vertical, column 4, row 2) moves it up a row.
xdotool mousemove $((ox + 23 + 4 * 56 + 24)) $((oy + 135 + 24)) click 1
sleep 0.4
shot=$E2E_TMP/up.png
e2e_shot "$shot"
[ "$(pixel "$shot" $((23 + 4 * 56 + 24)) $((23 + 56 + 10)))" != "24,99,24" ] || e2e_fail "piece 8 did not move up"
[ "$(pixel "$shot" $((23 + 4 * 56 + 24)) $((23 + 3 * 56 + 40)))" = "24,99,24" ] || e2e_fail "piece 8 left no gap"

if [ -n "${E2E_KEEP_SHOTS:-}" ]; then cp "$E2E_TMP"/*.png "$E2E_KEEP_SHOTS"/; fi
echo "main window end to end: ok"
