#!/usr/bin/python3
"""The game in a real window: restart a puzzle with Ctrl+R, move pieces with the
mouse, and check the screen at known pixels of the board."""

from harness import Session, check, run_test
from harness.game import LEFT, RIGHT, Game, programs_dir
from harness.geometry import load
from harness.x11 import X11


def main(argv):
    bin_dir = programs_dir(argv, "slidora")
    geometry = load(bin_dir)
    first = geometry.puzzle(1)
    with Session("main-window") as session:
        session.start_xvfb()
        session.start_openbox()
        x11 = X11(session)
        game = Game(session, x11, geometry).start([bin_dir / "slidora"])
        game.press("ctrl+r")
        game.board()
        game.set_puzzle(first)

        # Beginner 1 as the catalogue starts it: the target's picture with the
        # field showing in its rounded corner, the target's body where its
        # cells are, a bare cell and the board's black outer edge.
        target = game.piece_box(0)
        bare = game.cell_centre(*game.free_cell())
        shot = game.wait_board("Beginner 1 on the board after Ctrl+R",
                               [(target.x, target.y, True), (target.x + 52, target.y + 24, False), (*bare, True)])
        x11.screenshot("start")
        check(game.colour(shot, 0, geometry.board_picture.height // 2) == geometry.edge_colour,
              f"the board's outer edge is not {geometry.edge_colour}")

        # A right press moves the target one cell right: its first cell is
        # field again and the next cell holds it.
        game.click_piece(0, RIGHT)
        moved = game.piece_box(0)
        game.wait_board("the target one cell right after a right press",
                        [(target.x + 17, target.y + 24, True), (moved.x + 52, moved.y + 24, False)])
        x11.screenshot("moved")

        # A left press on piece 8, upright with a free cell above it, moves it
        # up a row: that cell fills, the lower part of its old last cell empties.
        before = game.piece_box(8)
        piece = game.places[8]
        check(piece.vertical and (piece.column, piece.row - 1) not in game.covered(),
              "Beginner 1 changed: piece 8 is not upright below a free cell")
        game.click_piece(8, LEFT)
        game.wait_board("piece 8 one row up after a left press",
                        [(before.x + 24, before.y - geometry.cell_pitch + 10, False),
                         (before.x + 24, before.bottom - 9, True)])
        x11.screenshot("up")
    print("main window end to end: ok")


run_test(main)
