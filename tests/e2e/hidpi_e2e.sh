#!/usr/bin/env bash
# The game on a screen of double pixel density (Qt's scale factor 2): the
# board and the pieces are drawn from the art made twice as fine, so their
# edges stay as sharp in device pixels as the natural art is in its own.
set -euo pipefail
bin=$1
source "$(dirname "$0")/lib.sh"

# At scale 2 the window is about 800 x 900 device pixels: the shared set-up's
# 1024 x 768 screen is too small for it, so its X server is started larger.
xvfb=$(type -P Xvfb || true)
[ -n "$xvfb" ] || e2e_skip "Xvfb is not installed"
Xvfb() { exec "$xvfb" "${@/1024x768x24/1600x1200x24}"; }
e2e_start_display
[ "$(xdpyinfo | awk '/dimensions:/{print $2}')" = 1600x1200 ] || e2e_fail "the screen was not made larger"

QT_SCALE_FACTOR=2 e2e_run "$bin/slidora"
window=$(e2e_wait_window '^Slidora$') || e2e_fail "the game's window did not appear"
sleep 0.5
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key --window "$window" ctrl+r
sleep 0.5

# The board picture's pixel (0, 0), in device pixels: the whole field shows
# at exactly twice its size (714 x 682) only if it was drawn sharp.
origin=$(e2e_find_board 2) || e2e_fail "no whole, sharp board field on screen"
read -r ox oy <<<"$origin"
shot=$E2E_TMP/scale2.png
e2e_shot "$shot"

# The colours of `count` screen pixels from (x, y) one step (dx, dy) apart,
# one "r,g,b" a line.
line_of() {
  local x=$1 y=$2 dx=$3 dy=$4 count=$5 geometry
  if [ "$dx" -ne 0 ]; then geometry="${count}x1+$x+$y"; else geometry="1x${count}+$x+$y"; fi
  convert "$shot" -crop "$geometry" -depth 8 txt:- | tail -n +2 | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

# Along a line that starts on field green and runs into piece 14: how many
# pixels of exact field green come first, and how many steps it takes from
# the last of them to the first pixel of pure bar. Piece 14 is red-brown,
# green less than 0.6 of red even in its dark rim (shading scales all three
# alike), so a pixel with more green still holds some of the field's: a
# picture blown up from the natural art blends the two over 3 device pixels.
green_then_bar() {
  line_of "$@" | awk -F, '
    !bar && $1 == 24 && $2 == 99 && $3 == 24 { if (!broken) run++; last = NR; next }
    { broken = 1 }
    !bar && $2 < 0.6 * $1 { bar = NR }
    END { print run + 0, (bar && last ? bar - last : 999) }'
}

# Piece 14 of Beginner 1 stands upright at column 5, row 1: its picture's
# top-left is board pixel (303, 79). Down its left long edge the green
# corner reaches 38 natural pixels, 76 device pixels, then the bar begins.
read -r run width <<<"$(green_then_bar $((ox + 606)) $((oy + 158)) 0 1 120)"
[ "$run" -eq 76 ] || e2e_fail "down piece 14's long edge: $run device pixels of green, 76 expected"
[ "$width" -le 2 ] || e2e_fail "down piece 14's long edge: green turns to bar over $width device pixels"
# Across that edge from the field, halfway down the piece.
read -r run width <<<"$(green_then_bar $((ox + 596)) $((oy + 158 + 161)) 1 0 30)"
[ "$run" -eq 10 ] || e2e_fail "across piece 14's long edge: $run device pixels of green, 10 expected"
[ "$width" -le 2 ] || e2e_fail "across piece 14's long edge: green turns to bar over $width device pixels"

# The board's outer black edge: two device pixels, the picture's column 0
# and row 0, inside the element's own one-pixel (two device pixels) border.
wood() { awk -F, '{ exit !($1 > $2 && $2 > $3 && $1 >= 60) }' <<<"$1"; }
edge=($(line_of $((ox - 3)) $((oy + 200)) 1 0 6))
[ "${edge[*]:1:4}" = "0,0,0 0,0,0 0,0,0 0,0,0" ] || e2e_fail "left edge: border and picture edge not 4 black pixels (${edge[*]})"
[ "${edge[0]}" != "0,0,0" ] || e2e_fail "left edge: black begins before the border"
wood "${edge[5]}" || e2e_fail "left edge: no wood right after the 2-pixel black edge (${edge[5]})"
edge=($(line_of $((ox + 300)) $((oy - 3)) 0 1 6))
[ "${edge[*]:1:4}" = "0,0,0 0,0,0 0,0,0 0,0,0" ] || e2e_fail "top edge: border and picture edge not 4 black pixels (${edge[*]})"
[ "${edge[0]}" != "0,0,0" ] || e2e_fail "top edge: black begins before the border"
wood "${edge[5]}" || e2e_fail "top edge: no wood right after the 2-pixel black edge (${edge[5]})"

if [ -n "${E2E_KEEP_SHOTS:-}" ]; then cp "$shot" "$E2E_KEEP_SHOTS"/; fi
echo "double pixel density end to end: ok"
