#!/usr/bin/python3
"""The game on a screen of double pixel density (Qt's scale factor 2): the
board and the pieces are drawn from the art made twice as fine, so their
edges stay as sharp in device pixels as the natural art is in its own."""

from harness import Session, check, run_test
from harness.game import Game, programs_dir
from harness.geometry import load
from harness.x11 import X11

SCALE = 2


def main(argv):
    bin_dir = programs_dir(argv, "slidora")
    geometry = load(bin_dir)
    green = geometry.field_colour
    with Session("hidpi") as session:
        # At scale 2 the window is about 800 x 900 device pixels: too large
        # for the usual 1024 x 768 screen.
        session.start_xvfb(1600, 1200)
        session.start_openbox()
        x11 = X11(session)
        check(x11.screen_size() == (1600, 1200), f"the screen is {x11.screen_size()}, not 1600 x 1200")
        game = Game(session, x11, geometry, scale=SCALE)
        game.start([bin_dir / "slidora"], env={"QT_SCALE_FACTOR": SCALE})
        game.press("ctrl+r")
        # The whole field shows at exactly twice its size only if it was drawn sharp.
        ox, oy = game.board()
        game.set_puzzle(geometry.puzzle(1))
        # A piece of three cells, drawn unsqueezed, upright: piece 14 of Beginner 1.
        piece = game.places[14]
        check(piece.vertical and piece.length == 3, "Beginner 1 changed: piece 14 is not upright and three long")
        box = game.piece_box(14)
        shot = game.wait_board("piece 14 on the board", [(box.x + box.width // 2, box.y + box.height // 2, False)])
        x11.screenshot("scale2")

        def green_then_bar(x, y, dx, dy, count):
            """Along a line that starts on field green and runs into piece 14:
            how many pixels of exact field green come first, and how many steps
            it takes from the last of them to the first pixel of pure bar. Piece
            14 is red-brown, green less than 0.6 of red even in its dark rim
            (shading scales all three alike), so a pixel with more green still
            holds some of the field's: a picture blown up from the natural art
            blends the two over 3 device pixels."""
            run, broken, last, bar = 0, False, None, None
            for i, (r, g, b) in enumerate(shot.line(x, y, dx, dy, count)):
                if (r, g, b) == green:
                    if not broken:
                        run += 1
                    last = i
                    continue
                broken = True
                if g < 0.6 * r:
                    bar = i
                    break
            return run, (bar - last if bar is not None and last is not None else None)

        # Down piece 14's left long edge, the green corner reaches as far as
        # the natural art's corner does, twice over, then the bar begins.
        reach = SCALE * geometry.long_corner_reach
        run, width = green_then_bar(ox + SCALE * box.x, oy + SCALE * box.y, 0, 1, reach + 44)
        check(run == reach, f"down piece 14's long edge: {run} device pixels of green, {reach} expected")
        check(width is not None and width <= 2, f"down piece 14's long edge: green turns to bar over {width} pixels")
        # Across that edge from the field, five natural pixels out, halfway down the piece.
        run, width = green_then_bar(ox + SCALE * (box.x - 5), oy + SCALE * box.y + box.height, 1, 0, 30)
        check(run == SCALE * 5, f"across piece 14's long edge: {run} device pixels of green, {SCALE * 5} expected")
        check(width is not None and width <= 2, f"across piece 14's long edge: green turns to bar over {width} pixels")

        # The board's outer black edge: the picture's edge and the element's own
        # border, each as many device pixels as the scale, and wood right after.
        black = SCALE * (geometry.board_border + geometry.edge_width)
        middle = SCALE * geometry.board_picture.width // 2
        outside = SCALE * geometry.board_border + 1
        for side, (x, y, dx, dy) in (("left", (ox - outside, oy + middle, 1, 0)),
                                     ("top", (ox + middle, oy - outside, 0, 1))):
            line = shot.line(x, y, dx, dy, black + 2)
            check(line[1:1 + black] == [geometry.edge_colour] * black,
                  f"{side} edge: border and picture edge not {black} pixels of {geometry.edge_colour} ({line})")
            check(line[0] != geometry.edge_colour, f"{side} edge: black begins before the border ({line})")
            r, g, b = line[-1]
            check(r > g > b and r >= 60, f"{side} edge: no wood right after the black edge ({line[-1]})")
    print("double pixel density end to end: ok")


run_test(main)
