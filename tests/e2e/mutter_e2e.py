#!/usr/bin/python3
"""The game on GNOME's compositor, mutter, headless, with XWayland: the main
window centred by its frame over ten starts; each modal dialog centred, deaf
to a close request, back from a minimise when the main window is activated,
its size kept on a full-screen or maximise request; the main window too, and
centred again after them; F1 brings an open help window in front of the game.
Then the game as a native Wayland client: mutter's Alt+F4 (a close request)
on the Level Options dialog changes nothing; each modal dialog opens over the
game; maximise, and maximise then minimise, through Qt's own title bar on the
main window and on each dialog leave the game running and each window where
it was; F1 brings the open help window forward; Alt+F4 on the main window
ends the game cleanly. Keys and the pointer reach the native client through
mutter's remote desktop interface, its monitor is seen through a screen cast;
what the game shows is read over AT-SPI."""

import re
import signal
import time

from harness import Session, check, fail, run_test
from harness.atspi import Accessibility, AtspiError
from harness.compositors import native_environment, qt_wayland_plugin, start_mutter, wire_log_has
from harness.game import programs_dir
from harness.geometry import load
from harness.wait import Unmet, WaitTimeout, wait_for
from harness.wayland_rules import NativeGame
from harness.window_rules import WindowRules
from harness.x11 import X11

# ctest ends the test at 300 s without letting it stop what it started: end
# it before that, with mutter, XWayland and the game stopped.
DEADLINE_S = 280
# A close request the game refuses leaves nothing to see; one it carried out
# takes the dialog away at once. This long after the request reached the
# game, the dialog is looked for.
CLOSE_SETTLE_S = 1.0
CLOSE_REQUEST = re.compile(r"xdg_toplevel@\d+\.close\(\)")


def main(argv):
    signal.signal(signal.SIGALRM, lambda *_: fail(f"the test did not run to its end within {DEADLINE_S} s"))
    signal.alarm(DEADLINE_S)
    bin_dir = programs_dir(argv, "slidora")
    geometry = load(bin_dir)
    with Session("mutter") as session:
        mutter = start_mutter(session)
        rules = WindowRules(session, X11(session), geometry, bin_dir, "mutter XWayland")
        rules.check_desktop(10)
        natively(session, mutter, bin_dir, geometry)
    print("mutter end to end: ok")


def natively(session, mutter, bin_dir, geometry):
    """The game as a native Wayland client of mutter."""

    def say(text):
        print(f"mutter native: {text}", flush=True)

    missing = Accessibility.available() or (None if qt_wayland_plugin() else "qt6-wayland is missing")
    if missing:
        say(f"skipped: needs python3-pyatspi, at-spi2-core and qt6-wayland ({missing})")
        return
    atspi = Accessibility(session)
    atspi.start_bus()
    # Before the game: a client that connects first hears of the remote
    # keyboard and pointer late.
    keyboard = mutter.desktop()
    game = session.run([bin_dir / "slidora"], log_name="native",
                       env=native_environment({**atspi.environment(), "WAYLAND_DEBUG": "client"}))
    main_name = geometry.windows["main"].caption
    options = geometry.windows["options"].caption

    def alive(when):
        check(game.alive(), f"natively: the game ended {when} (status {game.returncode})")

    def showing(role, name):
        try:
            tree = atspi.tree(main_name)
        except AtspiError as error:
            return Unmet(str(error))
        return any(node.role == role and node.name == name and node.shows() for node in tree) or Unmet(
            f"no showing {role} {name!r}")

    def expect(role, name, failure, gone=False):
        try:
            wait_for(f"{role} {name!r} {'gone' if gone else 'showing'}",
                     (lambda: not showing(role, name)) if gone else (lambda: showing(role, name)))
        except WaitTimeout as error:
            fail(f"natively: {failure} ({error})")

    expect("frame", main_name, "the game's window did not show")
    # The keyboard comes to a new window a moment after it shows: Ctrl+R
    # (which shows the first puzzle, as often as it comes) again until it shows.
    def first_puzzle_after_ctrl_r():
        keyboard.key("ctrl+r")
        try:
            return wait_for("Beginner - 1 after Ctrl+R", lambda: showing("label", "Beginner - 1"), timeout=0.5)
        except WaitTimeout as error:
            return Unmet(error)

    try:
        wait_for("Ctrl+R to reach the game", first_puzzle_after_ctrl_r)
    except WaitTimeout as error:
        fail(f"natively: Ctrl+R did not reach the game ({error})")
    keyboard.key("F2")
    expect("dialog", options, "F2 did not open Level Options")
    keyboard.key("alt+F4")
    try:
        wait_for("mutter's close request in the game's protocol log", lambda: wire_log_has(game, CLOSE_REQUEST))
    except WaitTimeout:
        fail("natively: mutter sent no close request")
    time.sleep(CLOSE_SETTLE_S)
    alive("after a close request on Level Options")
    check(showing("dialog", options), "natively: a close request closed Level Options")
    check(showing("label", "Beginner - 1"), "natively: a close request on Level Options changed the puzzle")
    say("Alt+F4 (xdg_toplevel.close) on Level Options refused, the puzzle unchanged")

    try:
        atspi.press(main_name, "push button", "OK")
    except AtspiError as error:
        fail(f"natively: no OK to press ({error})")
    expect("dialog", options, "OK did not close Level Options", gone=True)
    alive("after Level Options")

    native = NativeGame(session, mutter.desktop(), atspi, game, geometry, "mutter native")
    for key in ("options", "about", "win"):
        native.check_dialog_over_game(key)
        native.close_dialog(key)
    for key in ("main", "options", "about", "win"):
        native.check_title_bar(key)
    for key in ("options", "about", "win"):
        native.check_title_bar(key, then_minimise=True)
    native.check_help_comes_forward()

    # With no dialog open, Alt+F4 ends the game, cleanly.
    native.focus_game()
    wait_for("the game active", lambda: native.active(main_name, main_name))
    keyboard.key("alt+F4")
    try:
        status = game.wait(what="the game to end on Alt+F4")
    except WaitTimeout:
        fail("natively: Alt+F4 did not end the game")
    check(status == 0, f"natively: the game ended with status {status} on Alt+F4")
    say("Alt+F4 on the main window ended the game with status 0")

    # Nothing brings a minimised main window back here: its maximise then
    # minimise has a run of the game of its own.
    game = session.run([bin_dir / "slidora"], log_name="native-minimised",
                       env=native_environment({**atspi.environment(), "WAYLAND_DEBUG": "client"}))
    native = NativeGame(session, mutter.desktop(), atspi, game, geometry, "mutter native")
    native.expect(main_name, "the game's window", ("frame", main_name))
    native.first_puzzle()
    native.check_title_bar("main", then_minimise=True)
    game.stop()


run_test(main)
