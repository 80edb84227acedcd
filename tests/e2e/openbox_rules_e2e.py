#!/usr/bin/python3
"""The window rules under openbox: the main window centred by its frame over
several starts, and also when openbox frames it late (stopped for two seconds
around the map); each modal dialog refuses a close request, comes back from a
minimise when the main window is activated and keeps its size on a
full-screen or maximise request; the main window too, also when openbox is
stopped while the game undoes a full-screen request; F1 brings an open help
window in front of the game."""

import signal
import time

from harness import Session, check, fail, run_test
from harness.game import programs_dir
from harness.geometry import load
from harness.wait import Unmet, WaitTimeout, wait_for
from harness.window_rules import FULL_SCREEN, WindowRules
from harness.x11 import X11, X11Error

# How long openbox stays stopped around the game's map: late enough that the
# toolkit's first size and place are long settled when the frame comes.
LATE_FRAME_S = 2.0
# The game's turn alone to undo a full-screen request while openbox, stopped,
# cannot answer: what the game does then shows only once openbox goes on.
GAME_TURN_S = 1.0


def main(argv):
    bin_dir = programs_dir(argv, "slidora")
    geometry = load(bin_dir)
    with Session("openbox-rules") as session:
        session.start_xvfb()
        openbox = session.start_openbox()
        x11 = X11(session)
        rules = WindowRules(session, x11, geometry, bin_dir, "openbox")

        rules.check_main_window_starts(3)

        # A window manager that frames the window late: stopped before the
        # game starts, going on two seconds later. The window is mapped only
        # once openbox goes on.
        openbox.send(signal.SIGSTOP)
        game = rules.start_game_later()
        time.sleep(LATE_FRAME_S)
        openbox.send(signal.SIGCONT)
        game.window = game.wait_window()
        error = rules.settled_error(game, game.window, "half", "the main window")
        check(rules.centred(error), f"framed late, the main window's frame is off centre by {error}")
        rules.say(f"main window framed {LATE_FRAME_S:.0f} s late: settled off by {error}")

        rules.check_main_window_size_requests(game)

        # Full screen undone while openbox is slow: the game hears of the state
        # and undoes it while openbox, stopped, still holds the window full
        # screen with no frame; openbox gives the window back (and its frame)
        # only later.
        game.process.send(signal.SIGSTOP)
        x11.wm_add_state(game.window, FULL_SCREEN)

        def full_screen_without_frame():
            state, extents = x11.wm_state(game.window), x11.frame_extents(game.window)
            return (FULL_SCREEN in state and extents == (0, 0, 0, 0)) or Unmet(f"state {sorted(state)}, "
                                                                             f"frame extents {extents}")

        try:
            wait_for("openbox to hold the main window full screen without a frame", full_screen_without_frame,
                     timeout=5.0, ignore=(X11Error,))
        except WaitTimeout as timeout:
            fail(f"openbox did not make the main window full screen without a frame: {timeout}")
        openbox.send(signal.SIGSTOP)
        game.process.send(signal.SIGCONT)
        time.sleep(GAME_TURN_S)
        openbox.send(signal.SIGCONT)
        try:
            wait_for("the main window out of full screen", lambda: FULL_SCREEN not in x11.wm_state(game.window),
                     ignore=(X11Error,))
        except WaitTimeout:
            fail("the main window stayed full screen")
        error = rules.settled_error(game, game.window, "half", "the main window")
        check(rules.centred(error),
              f"full screen undone while openbox was stopped: the main window is off centre by {error}")
        rules.say(f"the main window: full screen undone while openbox was stopped, settled off by {error}")

        rules.check_after_size_requests(game)
    print("openbox window rules end to end: ok")


run_test(main)
