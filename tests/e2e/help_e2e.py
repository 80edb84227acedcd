#!/usr/bin/python3
"""Help in real windows: F1 in the game opens the viewer at the main window's
topic, F1 in the level options dialog turns the same viewer window to that
dialog's topic, the game keeps answering, and Exit closes the viewer. Then,
with no help file beside the game, F1 brings the viewer's own complaint."""

import shutil

from harness import Session, check, run_test
from harness.game import Game, programs_dir
from harness.geometry import load
from harness.x11 import X11

ANY_VIEWER = "Slidora Help$"


def main(argv):
    bin_dir = programs_dir(argv, "slidora", "slidora-help", "Slidora.HLP")
    geometry = load(bin_dir)
    options = geometry.windows["options"]
    with Session("help") as session:
        session.start_xvfb()
        session.start_openbox()
        x11 = X11(session)

        # --- With the help file beside the game ---------------------------------
        game = Game(session, x11, geometry).start([bin_dir / "slidora"])
        viewer = f1_shows(game, "^How to Play - Slidora Help$", "help-topic-10")
        game_still_answers(game)

        # F1 inside the modal level options dialog: its topic, in the same window.
        game.press("F2")
        dialog = x11.find_window(options.title_pattern)
        x11.press(dialog, "F1")
        x11.find_window("^Level Options - Slidora Help$")
        viewers = x11.search(" - Slidora Help$")
        check(len(viewers) == 1, f"the viewer opened a second window ({len(viewers)} help windows)")
        check(x11.is_open(options.title_pattern), "the dialog closed when help opened")
        x11.screenshot("help-topic-20")
        x11.press(dialog, "Return")
        x11.wait_gone(options.title_pattern)
        exit_game(game, viewer)

        # --- Without a help file: the viewer's own message -------------------------
        alone = session.private_dir("no-help-file", 0o755)
        for program in ("slidora", "slidora-help"):
            shutil.copy2(bin_dir / program, alone)
        game = Game(session, x11, geometry).start([alone / "slidora"])
        viewer = f1_shows(game, "^Slidora Help$", "help-missing-file")
        game_still_answers(game)
        exit_game(game, viewer)
    print("help end to end: ok")


def f1_shows(game, title, shot_name):
    """F1 in the game's window brings a viewer window named title, from a viewer
    process the game started; returns that process."""
    game.press("F1")
    game.x11.find_window(title)
    viewer = game.help_viewer()
    game.x11.screenshot(shot_name)
    return viewer


def game_still_answers(game):
    """The game goes on while help is open: Restart Level shows Beginner 1, and
    its window stays."""
    game.press("ctrl+r")
    game.board()
    game.set_puzzle(game.geometry.puzzle(1))
    target = game.piece_box(0)
    game.wait_board("Beginner 1 after Ctrl+R with help open", [(target.x + 52, target.y + 24, False),
                                                              (*game.cell_centre(*game.free_cell()), True)])
    check(game.alive(), "the game ended")
    check(game.x11.is_open(game.geometry.windows["main"].title_pattern), "the game's window went away")


def exit_game(game, viewer):
    """File > Exit ends the game and, with it, the viewer."""
    game.menu("alt+f", "x")
    game.process.wait(what="Exit to end the game")
    viewer.wait(what="the viewer to end with the game")
    game.x11.wait_gone(ANY_VIEWER)


run_test(main)
