#!/usr/bin/python3
"""A player solves Beginner 1 with the mouse in a real window under a window
manager, reads the win dialog and takes "Go To Next Level"."""

from harness import Session, check, run_test
from harness.game import LEFT, RIGHT, Game, programs_dir
from harness.geometry import load
from harness.x11 import X11


def main(argv):
    bin_dir = programs_dir(argv, "slidora")
    geometry = load(bin_dir)
    first, second = geometry.puzzle(1), geometry.puzzle(2)
    # A shortest solution from the game's solver; in par moves it scores 1000.
    check(first.solved and len(first.solution) == first.par,
          f"no {first.par}-move solution of Beginner 1 from the solver ({len(first.solution)} moves)")
    win = geometry.windows["win"]
    with Session("win") as session:
        session.start_xvfb()
        session.start_openbox()
        x11 = X11(session)
        game = Game(session, x11, geometry).start([bin_dir / "slidora"])
        game.press("ctrl+r")
        game.board()
        game.set_puzzle(first)
        for piece, button in first.solution:
            game.move_piece(piece, RIGHT if button == "R" else LEFT)
        check(game.places[0].column == geometry.exit_column, "the target is not against the opening")

        # The winning click: the target slides out and the win dialog opens.
        game.click_piece(0, RIGHT)
        x11.find_window(win.title_pattern)
        # The dialog's client area is where its background colour spans: the
        # pictures' own background is the same colour.
        client = game.wait_colour_box("the win dialog's background", win.background, win.client)
        shot = x11.screenshot("win")
        # The score, 1000 for par, is written in black on the rosette.
        score = win.controls["lblScore"].moved(client.x, client.y)
        dark = sum(1 for r, g, b in shot.pixels(score) if 0.299 * r + 0.587 * g + 0.114 * b < 0.25 * 255)
        check(dark > 40, f"no score on the rosette ({dark} dark pixels in {score})")

        # "Go To Next Level".
        x11.click(*win.controls["btnOption0"].moved(client.x, client.y).centre())
        x11.wait_gone(win.title_pattern)
        check(game.alive(), "the game ended with the win dialog")

        # Beginner 2: its target where the catalogue starts it, and the exit
        # cell of its row free.
        game.set_puzzle(second)
        target = game.piece_box(0)
        exit_cell = (geometry.exit_column, game.places[0].row)
        check(exit_cell not in game.covered(), "Beginner 2 changed: its exit cell is covered")
        game.wait_board("Beginner 2 on the board after Go To Next Level",
                        [(target.x + 52, target.y + 24, False), (*game.cell_centre(*exit_cell), True)])
        x11.screenshot("next")
    print("win end to end: ok")


run_test(main)
