#!/usr/bin/python3
"""The main window, the level options and About dialogs in real windows under a
window manager: centred on the screen by their rules, frame included; the
dialogs deaf to Escape, Alt+F4 and the title bar's close button, closed by
Enter on the focused button."""

import time

from harness import Session, check, run_test
from harness.game import Game, programs_dir
from harness.geometry import load
from harness.x11 import X11

# A close takes the dialog away within a few turns of the game's event loop;
# a close that does not come cannot be seen coming, so each attempt gets this
# long to show before the dialog is looked for.
CLOSE_SETTLE_S = 0.5


def main(argv):
    bin_dir = programs_dir(argv, "slidora")
    geometry = load(bin_dir)
    with Session("dialogs") as session:
        session.start_xvfb()
        session.start_openbox()
        x11 = X11(session)
        game = Game(session, x11, geometry).start([bin_dir / "slidora"])
        game.wait_centred(game.window, "half", "the main window")

        # New Game opens the level options dialog.
        options = geometry.windows["options"]
        game.press("F2")
        window = x11.find_window(options.title_pattern)
        check_dialog(game, window, options, "half", "options")
        x11.key("Tab", "space")  # Random Level: the dialog stays open
        time.sleep(CLOSE_SETTLE_S)
        check(x11.is_open(options.title_pattern), "Random Level closed the dialog")
        x11.key("Tab", "Return")  # back to OK, which takes the choice and closes
        x11.wait_gone(options.title_pattern)
        check(game.alive(), "the game ended with the dialog")

        # Help, About.
        about = geometry.windows["about"]
        game.menu("alt+h", "a")
        window = x11.find_window(about.title_pattern)
        check_dialog(game, window, about, "whole", "about")
        x11.key("Return")
        x11.wait_gone(about.title_pattern)
        check(game.alive(), "the game ended with the About box")
    print("dialogs end to end: ok")


def check_dialog(game, window, design, rule, shot_name):
    """A dialog just opened: centred by its rule, its background where no control
    stands, and no way out but its own buttons."""
    x11 = game.x11
    name = design.caption
    game.wait_centred(window, rule, name)
    client = x11.geometry(window)
    shot = x11.screenshot(shot_name)
    check(shot.pixel(client.x + 3, client.y + 3) == design.background,
          f"{name}: background {shot.pixel(client.x + 3, client.y + 3)}, not {design.background}")

    # Escape, Alt+F4 and a click on the frame's top-right corner (where
    # openbox puts its close button) must all leave the dialog open.
    x11.key("Escape", window=window)
    time.sleep(CLOSE_SETTLE_S)
    check(x11.is_open(design.title_pattern), f"{name} closed on Escape")
    x11.press(window, "alt+F4")
    time.sleep(CLOSE_SETTLE_S)
    check(x11.is_open(design.title_pattern), f"{name} closed on Alt+F4")
    frame = x11.frame(window)
    x11.click(frame.right - 10, frame.y + 10)
    time.sleep(CLOSE_SETTLE_S)
    check(x11.is_open(design.title_pattern), f"{name} closed by the title bar's close button")
    x11.activate(window)


run_test(main)
