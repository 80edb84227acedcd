"""The window rules every X11 window manager must leave intact, one copy for openbox, mutter and a person's desktop.

Centring by the frame over several starts; modal dialogs that a close
request, a minimise, a full-screen or a maximise request leave in the right
state; a fixed main window that keeps its size and stands centred again
once a size request is undone; F1 that brings an open help window in front
of the game. Each check prints what it measured on a line that begins with
the desktop's name, and fails the test with what it saw when a rule breaks.
"""

import time

from .game import LEFT, RIGHT, Game
from .session import check, fail, require, skip
from .wait import Unmet, WaitTimeout, wait_for
from .x11 import X11Error

FULL_SCREEN = "fullscreen"
MAXIMISED = "maximized_vert,maximized_horz"
# A refused close leaves nothing to see: a close that was carried out takes
# the window away within a few turns of the game's event loop, so each
# request gets this long before the window is looked for.
CLOSE_SETTLE_S = 0.5
# The window manager's turn to carry a size request out before the game's
# undoing is awaited (ended early once the state shows).
REQUEST_TURN_S = 1.0
# A window is centred when its frame stands within a pixel of its place.
CENTRING_TOLERANCE = 1
HELP_NAME = "Slidora Help$"


def _open_options(game):
    game.x11.key("F2")


def _open_about(game):
    game.menu("alt+h", "a")


def _open_win(game):
    """Solves Beginner 1 with the mouse; the winning press opens the win dialog.

    The board is found from the main window's place, not from a screenshot:
    a rootless X server (XWayland) gives no picture of the screen. The
    presses need no wait between them: the game takes them in order, and a
    press lands on the piece the game has moved there by then.
    """
    puzzle = game.geometry.puzzle(1)
    check(puzzle.solved and len(puzzle.solution) == puzzle.par,
          f"no {puzzle.par}-move solution of Beginner 1 from the solver ({len(puzzle.solution)} moves)")
    game.press("ctrl+r")
    client = game.x11.geometry(game.window)
    # The window's client area holds the menu bar above the design's client area.
    menu_bar = client.height - game.geometry.windows["main"].client[1]
    picture = game.geometry.board_picture
    game.origin = (client.x + picture.x, client.y + menu_bar + picture.y)
    game.set_puzzle(puzzle)
    for piece, button in puzzle.solution:
        game.click_piece(piece, RIGHT if button == "R" else LEFT)
    check(game.places[0].column == game.geometry.exit_column, "the target is not against the opening")
    game.click_piece(0, RIGHT)


# The three modal dialogs: the key of their design in the geometry file, the
# centring rule they keep, and how a player opens one from the main window.
DIALOGS = (("options", "half", _open_options), ("about", "whole", _open_about), ("win", "half", _open_win))


class WindowRules:
    """The checks, on the X display of a session (x11) with a window manager running."""

    def __init__(self, session, x11, geometry, bin_dir, desktop):
        require("xprop", "xwininfo", "wmctrl", "xdotool")
        if not (bin_dir / "slidora").exists():
            skip(f"the game is not built in {bin_dir}")
        self.session = session
        self.x11 = x11
        self.geometry = geometry
        self.bin_dir = bin_dir
        self.desktop = desktop
        self.main = geometry.windows["main"]

    def say(self, text):
        """One line of what a check measured, for whoever reads the log."""
        print(f"{self.desktop}: {text}", flush=True)

    # --- The game's runs ---------------------------------------------------------

    def start_game(self):
        """Starts the game and waits for its main window."""
        game = Game(self.session, self.x11, self.geometry)
        try:
            return game.start([self.bin_dir / "slidora"])
        except WaitTimeout as error:
            fail(f"the game's window did not appear: {error}")
        return None

    def start_game_later(self):
        """Starts the game without waiting for its window; game.wait_window() finds it."""
        game = Game(self.session, self.x11, self.geometry)
        game.process = self.session.run([self.bin_dir / "slidora"], log_name="slidora")
        return game

    def stop_game(self, game):
        """Ends the game and gives its window a moment to leave the screen."""
        game.process.stop()
        try:
            wait_for("the game's window to leave",
                     lambda: not self.x11.search(self.main.title_pattern, pid=game.process.pid), timeout=3.0)
        except WaitTimeout:
            pass  # the next start finds its own window by its process id

    def activate(self, window):
        """Asks the window manager to activate a window without waiting for it: a
        main window under a modal dialog may never become active itself."""
        if self.session.call(["xdotool", "windowactivate", str(window)], timeout=30).returncode != 0:
            self.session.call(["wmctrl", "-i", "-a", str(window)], timeout=30)

    def focus(self, window, name):
        """Activates a window and waits until the window manager reports it active,
        so that the keys that follow reach it."""
        self.activate(window)
        wait_for(f"{name} to be the active window", lambda: self.active_is(window), ignore=(X11Error,))

    def active_is(self, window):
        """True if window is the active window; else what is active instead."""
        active = self.x11.active_window()
        return active == window or Unmet(f"active window {active}")

    # --- Centring -------------------------------------------------------------------

    def settled_error(self, game, window, rule, name):
        """Waits up to ten seconds for the window to stand centred by its frame
        (a loaded machine can take seconds over the moves; a window that
        settles ends the wait at once); returns the last error (dx, dy) either way."""
        try:
            return game.wait_centred(window, rule, name, tolerance=CENTRING_TOLERANCE)
        except WaitTimeout:
            return game.centring_error(window, rule)

    @staticmethod
    def centred(error):
        """True if an error (dx, dy) is within the tolerance each way."""
        return max(abs(error[0]), abs(error[1])) <= CENTRING_TOLERANCE

    def check_settled(self, game, window, rule, name):
        """Fails unless the window settles centred by its frame; returns its error."""
        error = self.settled_error(game, window, rule, name)
        check(self.centred(error), f"{name}: frame off centre by {error} (frame {self.x11.frame(window)})")
        return error

    def check_main_window_starts(self, starts):
        """The main window over several starts: where it stood when it first showed,
        and that it ends centred by its frame."""
        firsts, settleds = [], []
        for start in range(1, starts + 1):
            game = self.start_game()
            firsts.append(game.centring_error(game.window, "half"))
            settled = self.settled_error(game, game.window, "half", "the main window")
            settleds.append(settled)
            frame = self.x11.frame(game.window)
            self.stop_game(game)
            check(self.centred(settled), f"start {start}: the main window's frame is off centre by {settled} "
                  f"(frame {frame})")
        self.say(f"main window, {starts} starts: first sight {' '.join(map(str, firsts))}; "
                 f"settled {' '.join(map(str, settleds))}")

    # --- Size requests ----------------------------------------------------------------

    def check_size_request(self, game, window, name, state):
        """A request that a window manager may carry out on a fixed window: the
        window keeps its size and ends without the state. The window manager
        gets its turn to carry the request out, the game up to ten seconds
        more to undo it (a sanitizer build on a loaded machine is slow)."""
        before = self.x11.client_size(window)
        states = set(state.split(","))
        self.x11.wm_add_state(window, state)
        try:
            wait_for(f"the window manager to carry out {state} on {name}",
                     lambda: self.x11.wm_state(window) & states, timeout=REQUEST_TURN_S, ignore=(X11Error,))
        except WaitTimeout:
            pass  # not carried out, or undone between two looks: what counts is the end
        check(game.alive(), f"the game ended: after a {state} request on {name}")

        def undone():
            size, now = self.x11.client_size(window), self.x11.wm_state(window)
            return (size == before and not now & states) or Unmet(f"size {size}, state {sorted(now)}")

        try:
            wait_for(f"{name} back at {before} without {state}", undone, ignore=(X11Error,))
        except WaitTimeout:
            pass  # the checks below say what is wrong
        after = self.x11.client_size(window)
        check(after == before, f"{name}: {state} request made it {after} (was {before})")
        check(not self.x11.wm_state(window) & states, f"{name}: still {state}")
        self.say(f"{name}: {state} request undone, size {after[0]}x{after[1]}")

    def check_main_window_size_requests(self, game):
        """Full screen and maximise on the fixed main window are undone."""
        self.check_size_request(game, game.window, "the main window", FULL_SCREEN)
        self.check_size_request(game, game.window, "the main window", MAXIMISED)

    # --- Modal dialogs ---------------------------------------------------------------

    def check_modal_dialog(self, game, key, rule, open_dialog, close_keys="Return"):
        """A modal dialog, opened by open_dialog(game): centred, deaf to a close
        request (and the main window too while it is open), back after a
        minimise when the main window is activated, its size kept on a full
        screen or maximise request; close_keys then leave it."""
        design = self.geometry.windows[key]
        name = design.caption
        self.focus(game.window, "the main window")
        open_dialog(game)
        try:
            dialog = self.x11.find_window(design.title_pattern)
        except WaitTimeout:
            fail(f"{name} did not open")
        error = self.check_settled(game, dialog, rule, name)
        self.say(f"{name}: centred, off by {error}")

        self.x11.wm_close(dialog)
        time.sleep(CLOSE_SETTLE_S)
        check(self.x11.is_viewable(dialog), f"{name} closed on the window manager's close request")
        self.x11.wm_close(game.window)
        time.sleep(CLOSE_SETTLE_S)
        check(self.x11.is_viewable(game.window), f"the main window closed on a close request while {name} was open")
        self.say(f"{name}: close requests on it and on the main window refused")

        self.x11.minimize(dialog)
        try:
            wait_for(f"{name} hidden by the minimise", lambda: not self.x11.is_viewable(dialog), timeout=2.0)
        except WaitTimeout:
            self.say(f"{name}: back from the minimise before it was seen hidden")
        self.activate(game.window)
        try:
            wait_for(f"{name} back on the screen", lambda: self.x11.is_viewable(dialog))
        except WaitTimeout:
            fail(f"{name} stayed minimised when the main window was activated")
        self.say(f"{name}: minimised, back when the main window was activated")

        self.check_size_request(game, dialog, name, FULL_SCREEN)
        self.check_size_request(game, dialog, name, MAXIMISED)
        check(game.alive(), f"the game ended: with {name}")

        self.x11.press(dialog, close_keys)
        try:
            self.x11.wait_gone(design.title_pattern)
        except WaitTimeout:
            fail(f"{name} did not close through its own button")
        check(game.alive(), f"the game ended: after {name}")

    def check_modal_dialogs(self, game):
        """Every modal dialog keeps the rules."""
        for key, rule, open_dialog in DIALOGS:
            self.check_modal_dialog(game, key, rule, open_dialog)

    # --- Help --------------------------------------------------------------------------

    def check_help_comes_forward(self, game):
        """F1 with the help window open behind the game brings it to the front."""
        if not (self.bin_dir / "slidora-help").exists():
            skip(f"the help viewer is not built in {self.bin_dir}")
        self.focus(game.window, "the main window")
        self.x11.key("F1")
        try:
            viewer = self.x11.find_window(HELP_NAME)
        except WaitTimeout:
            fail("F1 opened no help window")
        game.help_viewer()
        # A new window may take the focus once it shows, on desktops that let it:
        # that must be over before the game is put in front of it.
        try:
            wait_for("the help window to take the focus", lambda: self.active_is(viewer), timeout=1.0,
                     ignore=(X11Error,))
        except WaitTimeout:
            pass
        self.activate(game.window)
        try:
            wait_for("the game in front of help", lambda: self.active_is(game.window), ignore=(X11Error,))
        except WaitTimeout:
            fail("the game did not come back in front of help")
        self.x11.key("F1")
        try:
            wait_for("help in front after F1", lambda: self.active_is(viewer), ignore=(X11Error,))
        except WaitTimeout:
            active = self.x11.active_window()
            fail(f"F1 with help open behind the game left help behind (active window "
                 f"{'none' if active is None else hex(active)}; help {hex(viewer)}, the game {hex(game.window)})")
        self.say("F1 with help behind the game: help in front and active")

    # --- The sequences the desktops share ------------------------------------------------

    def check_after_size_requests(self, game):
        """After size requests on the main window: it stands centred by its frame
        again (full screen takes the frame away for a while), every modal
        dialog keeps the rules, and F1 brings help forward."""
        error = self.settled_error(game, game.window, "half", "the main window")
        check(self.centred(error), f"the main window is off centre by {error} after the size requests")
        self.check_modal_dialogs(game)
        self.check_help_comes_forward(game)

    def check_desktop(self, starts):
        """Every rule on one desktop: starts, then one run of the game through the
        size requests, the dialogs and help."""
        self.check_main_window_starts(starts)
        game = self.start_game()
        self.check_main_window_size_requests(game)
        self.check_after_size_requests(game)
        self.stop_game(game)
