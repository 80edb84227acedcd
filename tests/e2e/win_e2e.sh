#!/usr/bin/env bash
# A player solves Beginner 1 with the mouse in a real window under a window
# manager, reads the win dialog and takes "Go To Next Level".
set -euo pipefail
bin=$1
source "$(dirname "$0")/lib.sh"
strings="$(dirname "$0")/../../resources/strings.txt"
e2e_start_display

# Where each piece of Beginner 1 starts, and a shortest solution, as the
# puzzle authors' solver prints it ("0R 2R 8L ...": piece and button).
entry() { awk -v id="$1" '$1 == id { gsub(/"/, "", $2); print $2 }' "$strings"; }
orient=$(entry 701) cols=$(entry 801) rows=$(entry 901)
read -r -a moves <<<"$("$bin/solve_catalogue" | awk '$1 == 1 { for (i = 7; i <= NF; i++) printf "%s ", $i }')"
[ "${#moves[@]}" -eq 14 ] || e2e_fail "no 14-move solution from the solver (${#moves[@]})"

e2e_run "$bin/slidora"
game=$(e2e_wait_window '^Slidora$') || e2e_fail "the game's window did not appear"
e2e_press "$game" ctrl+r
origin=$(e2e_find_board) || e2e_fail "no whole board field on screen"
read -r ox oy <<<"$origin"

# Presses a mouse button on the first cell of a piece where its digits say
# it stands, and follows the move in the digits.
press_piece() {
  local piece=$1 button=$2 c=${cols:$1:1} r=${rows:$1:1}
  xdotool mousemove $((ox + 23 + 56 * c + 20)) $((oy + 23 + 56 * r + 20)) click "$button"
  sleep 0.15
  local step=$([ "$button" = 1 ] && echo -1 || echo 1)
  if [ "${orient:$piece:1}" = 1 ]; then
    rows=${rows:0:$piece}$((r + step))${rows:$((piece + 1))}
  else
    cols=${cols:0:$piece}$((c + step))${cols:$((piece + 1))}
  fi
}

for move in "${moves[@]}"; do
  press_piece "${move%?}" "$([ "${move: -1}" = L ] && echo 1 || echo 3)"
done
[ "${cols:0:1}" = 4 ] || e2e_fail "the target is not against the opening"

# The winning click: the target slides out and the win dialog opens.
xdotool mousemove $((ox + 23 + 56 * 4 + 20)) $((oy + 23 + 56 * 2 + 20)) click 3
dialog=$(e2e_wait_window '^You Win!!$') || e2e_fail "no win dialog after the winning click"
sleep 0.5
shot=$E2E_TMP/win.png
e2e_shot "$shot"
# The dialog's client area is where its background colour spans: the
# pictures' own background is the same colour.
read -r width height X Y <<<"$(e2e_colour_box "$shot" 192,192,255)"
[ "$width" -eq 375 ] && [ "$height" -eq 286 ] || e2e_fail "the win dialog is not 375 x 286 pixels ($width x $height)"
# The score, 1000 for par, is written in black on the rosette (lblScore at
# 272, 160, 64 x 33 pixels).
dark=$(convert "$shot" -crop "64x33+$((X + 272))+$((Y + 160))" -threshold 25% -negate -format '%[fx:mean*w*h]' info:)
[ "${dark%.*}" -gt 40 ] || e2e_fail "no score on the rosette ($dark dark pixels)"

# "Go To Next Level" (btnOption 0, 8, 144, 153 x 25 pixels).
xdotool mousemove $((X + 84)) $((Y + 156)) click 1
for i in $(seq 50); do
  xdotool search --onlyvisible --name '^You Win!!$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^You Win!!$' >/dev/null 2>&1 && e2e_fail "the win dialog did not close"
sleep 0.4
shot=$E2E_TMP/next.png
e2e_shot "$shot"
# Beginner 2: the target at column 1 of row 2, and column 4 of row 2 free.
[ "$(e2e_pixel "$shot" $((ox + 23 + 56 + 52)) $((oy + 135 + 24)))" != "24,99,24" ] || e2e_fail "no target at column 1 of Beginner 2"
[ "$(e2e_pixel "$shot" $((ox + 23 + 56 * 4 + 28)) $((oy + 135 + 24)))" = "24,99,24" ] || e2e_fail "Beginner 2 is not on the board"

if [ -n "${E2E_KEEP_SHOTS:-}" ]; then cp "$E2E_TMP"/*.png "$E2E_KEEP_SHOTS"/; fi
echo "win end to end: ok"
