"""The window rules a native Wayland client keeps, one copy for weston and mutter.

Natively on Wayland Qt 6.4 draws every window's title bar itself, minimise
and maximise on each whatever the window's flags say, and a click on a button
goes to the compositor as a request at once. The game's windows have fixed
sizes, and weston ends a client whose surface does not match a maximised
state it was given: the game takes a maximise request back in the same write,
so that no compositor gives the state. These checks click the buttons as a
player would, on the main window and on each modal dialog, and read the
game's protocol log (the game runs with WAYLAND_DEBUG=client), its accessible
tree and the screen. They also check where a compositor puts a dialog, and
that F1 brings help forward where the compositor lets a window be activated.

A screen is weston's output (compositors.Weston) or mutter's monitor
(compositors.RemoteDesktop): screenshot(name), steady_screenshot(name),
click(x, y, button), key(*chords) and park_pointer().
"""

import re
import time

from .atspi import AtspiError
from .compositors import QtTitleBar
from .game import LEFT, RIGHT, Game
from .session import check, fail
from .wait import Unmet, WaitTimeout, wait_for
from .x11 import Box, X11Error

# A compositor that carries a state out changes the screen within a frame or
# two; one that never answers leaves nothing to see, and weston ends the game
# only at the window's next frame. This long after the game sent a request,
# what became of it is looked for.
STATE_SETTLE_S = 1.0
HELP_APP = "Slidora Help"
HELP_TOPIC = "How to Play - Slidora Help"
# A protocol log line: "[time]  -> object@id.request(...)" for a request the
# game sent, "[time] object@id.event(...)" for an event it received.
_LOG_LINE = re.compile(r"^\[\s*[\d.]+\]\s+(->\s+)?(\w+)@(\d+)\.(\w+)\(")
# How each dialog closes: the button a player would press.
_CLOSE_BUTTONS = {"options": "OK", "about": "OK", "win": "Close"}


class NativeGame:
    """The game as a native Wayland client of a compositor, on its screen.

    process: the game, started with WAYLAND_DEBUG=client (its log is the
    protocol log) and AT-SPI on (Accessibility.environment()). desktop names
    the compositor at the start of each line a check prints.
    """

    def __init__(self, session, screen, atspi, process, geometry, desktop):
        self.session = session
        self.screen = screen
        self.atspi = atspi
        self.process = process
        self.geometry = geometry
        self.desktop = desktop
        self.main = geometry.windows["main"]

    def say(self, text):
        """One line of what a check saw, for whoever reads the log."""
        print(f"{self.desktop}: {text}", flush=True)

    def alive(self, when):
        """Fails with the end of the game's log if it ended."""
        if not self.process.alive():
            tail = "\n".join(line for line in self.process.log_text().splitlines()[-400:]
                             if not line.startswith("["))
            fail(f"{self.desktop}: the game ended {when} (status {self.process.returncode})\n{tail}")

    # --- The accessible tree -------------------------------------------------------------

    def showing(self, app, objects):
        """The first of objects ((role, name), ...) that app does not show, or None."""
        tree = self.atspi.tree(app)
        for role, name in objects:
            if not any(node.role == role and node.name == name and node.shows() for node in tree):
                return role, name
        return None

    def expect(self, app, what, *objects):
        """Waits until app shows every object (role, name) given."""
        missing = [None]

        def shows_all():
            try:
                missing[0] = self.showing(app, objects)
            except AtspiError as error:
                missing[0] = f"{app} on the accessibility bus ({error})"
            return missing[0] is None or Unmet(f"no {missing[0]}")

        try:
            wait_for(f"{what}: {objects}", shows_all, interval=0.25)
        except WaitTimeout:
            self.alive(f"before {what}")
            fail(f"{self.desktop}: {what}: no {missing[0]}")

    def expect_gone(self, app, failure, role, name):
        """Waits until app shows no object of role and name, or is gone itself."""

        def gone():
            try:
                return self.showing(app, [(role, name)]) is not None
            except AtspiError:
                return True  # the application is gone

        try:
            wait_for(f"no showing {role} {name!r} in {app}", gone, interval=0.25)
        except WaitTimeout:
            fail(f"{self.desktop}: {failure}")

    def press(self, button, what):
        """Presses the game's showing push button of that name over AT-SPI."""
        try:
            self.atspi.press(self.main.caption, "push button", button)
        except AtspiError as error:
            fail(f"{self.desktop}: {button} of {what} could not be pressed ({error})")

    def active(self, app, caption):
        """True if app's window of that caption is the active window; else what is."""
        try:
            tree = self.atspi.tree(app)
        except AtspiError as error:
            return Unmet(f"{app} not on the accessibility bus ({error})")
        active = [f"{node.role} {node.name!r}" for node in tree if "active" in node.states]
        return any(node.name == caption and "active" in node.states for node in tree) or Unmet(
            f"active in {app}: {active or 'nothing'}")

    # --- The screen ------------------------------------------------------------------------

    def colour_box(self, colour):
        """The box of a colour on the screen now, or None."""
        return self.screen.screenshot().colour_box(colour)

    @staticmethod
    def size_of(box):
        """(width, height) of a box, or None."""
        return None if box is None else (box.width, box.height)

    def lost(self, what, error):
        """Fails because what is not wholly on the screen, keeping the screen
        (E2E_KEEP_SHOTS) for whoever looks into it."""
        self.alive(f"while {what} was looked for")
        try:
            self.screen.screenshot(f"{self.desktop}-lost-{what}".replace(" ", "-"))
        except X11Error:
            pass
        fail(f"{self.desktop}: {what} is not wholly on the screen ({error})")

    def main_window(self):
        """The main window's client area on the screen, menu bar included: the
        background's box on the screen matched by size to the filler AT-SPI
        reports, whose place is window-relative (Wayland clients know no more)."""

        def found():
            box = self.colour_box(self.main.background)
            tree = self.atspi.tree(self.main.caption)
            area = box and next((node.box for node in tree if node.role == "filler" and node.box
                                 and self.size_of(node.box) == self.size_of(box)), None)
            frame = next((node.box for node in tree if node.role == "frame" and node.name == self.main.caption
                          and node.box), None)
            if area is None or frame is None:
                return Unmet(f"background {box}, no filler of its size")
            return Box(box.x - area.x, box.y - area.y, frame.width, frame.height), box

        try:
            return wait_for("the game's window on the screen", found, interval=0.2, ignore=(AtspiError, X11Error))
        except WaitTimeout as error:
            self.lost("the game's window", error)
        return None

    def focus_game(self):
        """A click on the empty end of the menu bar: right of the last menu's title."""
        client, background = self.main_window()
        titles = [node.box for node in self.atspi.tree(self.main.caption)
                  if node.role == "menu item" and node.shows() and node.box]
        check(titles, f"{self.desktop}: the game's menu bar shows no menu")
        last = max(title.right for title in titles)
        self.screen.click(client.x + (last + background.width) // 2, client.y + titles[0].y + titles[0].height // 2)

    def first_puzzle(self):
        """Shows the first puzzle with Ctrl+R once the game takes keys: a new
        window gets the keyboard a moment after it shows, so the main window is
        clicked and Ctrl+R (which shows the first puzzle as often as it comes)
        pressed again until the puzzle shows."""

        def shown_after_ctrl_r():
            self.focus_game()
            self.screen.key("ctrl+r")
            try:
                return wait_for("Beginner - 1 after Ctrl+R", lambda: self.showing(
                    self.main.caption, [("label", "Beginner - 1")]) is None, timeout=1.0, ignore=(AtspiError,))
            except WaitTimeout as error:
                return Unmet(error)

        try:
            wait_for("Ctrl+R to reach the game", shown_after_ctrl_r, timeout=20.0)
        except WaitTimeout as error:
            self.alive("while it was given the first puzzle")
            fail(f"{self.desktop}: Ctrl+R did not reach the game ({error})")

    def dialog_box(self, key):
        """Waits until a dialog's background spans its client area on the screen; returns that box."""
        design = self.geometry.windows[key]

        def spans():
            box = self.colour_box(design.background)
            return box if self.size_of(box) == design.client else Unmet(f"its background spans {box}")

        try:
            return wait_for(f"{design.caption} on the screen", spans, interval=0.2, ignore=(X11Error,))
        except WaitTimeout as error:
            self.lost(design.caption, error)
        return None

    def window_box(self, key):
        """The client area of the main window ("main") or a dialog on the screen."""
        return self.main_window()[0] if key == "main" else self.dialog_box(key)

    # --- The dialogs -------------------------------------------------------------------------

    def open_dialog(self, key):
        """Opens a modal dialog from the main window as a player does, and waits for it."""
        caption = self.geometry.windows[key].caption
        self.focus_game()
        if key == "options":
            self.screen.key("F2")
        elif key == "about":
            self.screen.key("alt+h")
            self.expect(self.main.caption, "Alt+H opens the Help menu", ("menu item", "About"))
            self.screen.key("a")
        else:
            self.win_beginner_1()
        self.expect(self.main.caption, f"{caption} opens", ("dialog", caption))
        return self.dialog_box(key)

    def win_beginner_1(self):
        """Solves Beginner 1 with the mouse; the winning press opens the win dialog."""
        puzzle = self.geometry.puzzle(1)
        check(puzzle.solved and len(puzzle.solution) == puzzle.par,
              f"no {puzzle.par}-move solution of Beginner 1 from the solver ({len(puzzle.solution)} moves)")
        self.first_puzzle()
        board = Game(self.session, self.screen, self.geometry)
        board.board()
        board.set_puzzle(puzzle)
        for piece, button in puzzle.solution:
            board.click_piece(piece, RIGHT if button == "R" else LEFT)
        board.click_piece(0, RIGHT)

    def close_dialog(self, key):
        """Closes a dialog with its own button and waits until it is gone."""
        caption = self.geometry.windows[key].caption
        self.press(_CLOSE_BUTTONS[key], caption)
        self.expect_gone(self.main.caption, f"{caption} stayed after {_CLOSE_BUTTONS[key]}", "dialog", caption)

    # --- The protocol log --------------------------------------------------------------------

    def log_lines(self):
        """The game's protocol log: (direction, interface, object id, message) for each line."""
        lines = []
        for text in self.process.log_text().splitlines():
            match = _LOG_LINE.match(text)
            if match:
                lines.append(("out" if match.group(1) else "in", match.group(2), match.group(3), match.group(4)))
        return lines

    def sent(self, request):
        """The places in log_lines() of each xdg_toplevel request of that name the game sent."""
        return [i for i, line in enumerate(self.log_lines()) if line[0] == "out" and line[1] == "xdg_toplevel"
                and line[3] == request]

    def title_bar_click(self, box, button, request, what):
        """Clicks a button of Qt's title bar over box and waits until the game
        sent the request it makes; returns the request's place in the log."""
        before = len(self.sent(request))
        self.screen.click(*QtTitleBar.button(box, button))

        def sent():
            self.alive(f"after {what}")
            places = self.sent(request)
            return places[-1] if len(places) > before else Unmet(f"{len(places)} {request} sent")

        try:
            return wait_for(f"the game to send {request}", sent)
        except WaitTimeout:
            self.alive(f"after {what}")
            fail(f"{self.desktop}: the {button} button sent no {request}: {what}")
        return None

    def check_withdrawn(self, place, what):
        """The request the game sent next after set_maximized (at place) takes it
        back, on the same window: nothing came from the compositor in between,
        so both left in the same write."""
        lines = self.log_lines()
        maximised = lines[place]
        following = lines[place + 1] if place + 1 < len(lines) else None
        check(following == ("out", "xdg_toplevel", maximised[2], "unset_maximized"),
              f"{self.desktop}: {what}: the maximise request was not taken back at once "
              f"(next in the protocol log: {following})")

    # --- The checks ----------------------------------------------------------------------------

    def check_title_bar(self, key, then_minimise=False):
        """Maximise through Qt's title bar on the main window ("main") or a modal
        dialog, and then minimise too if asked: the game lives, the window keeps
        its place and size, and a minimised dialog comes back when the main
        window is clicked; then the dialog closes with its own button."""
        name = "the main window" if key == "main" else self.geometry.windows[key].caption
        what = f"maximise{', then minimise,' if then_minimise else ''} on {name}"
        before = self.window_box(key) if key == "main" else self.open_dialog(key)
        place = self.title_bar_click(before, "maximise", "set_maximized", f"a maximise request on {name}")
        time.sleep(STATE_SETTLE_S)
        self.alive(f"after a maximise request on {name}")
        self.screen.steady_screenshot(f"{self.desktop}-{key}-after-maximise{'-then-minimise' if then_minimise else ''}")
        after = self.window_box(key)
        check(after == before, f"{self.desktop}: {name} moved or changed size on a maximise request: "
                               f"{before} before, {after} after")
        self.draw_anew(key)
        time.sleep(STATE_SETTLE_S)
        self.alive(f"after a maximise request on {name} and a new frame of it")
        # What keeps it so on any compositor, whenever the window's next frame comes.
        self.check_withdrawn(place, f"maximise on {name}")
        if then_minimise:
            self.title_bar_click(after, "minimise", "set_minimized", f"a minimise request on {name}")
            time.sleep(STATE_SETTLE_S)
            self.alive(f"after {what}")
            if key != "main":
                self.focus_game()
                self.expect(self.main.caption, f"{name} back after the minimise", ("dialog", name))
                self.dialog_box(key)
        if key != "main":
            self.close_dialog(key)
        self.alive(f"after {what}")
        self.say(f"{what}: the game lives, the window kept its place and size")

    def level(self):
        """The level label's text now ("Beginner - 1"), or None."""
        pattern = re.compile(r"^\w+ - \d+$")
        return next((node.name for node in self.atspi.tree(self.main.caption)
                     if node.role == "label" and pattern.match(node.name)), None)

    def draw_anew(self, key):
        """Has the window draw a new frame, as the player's next step would:
        weston judges a window's state by the frames it draws. The main window
        shows the next puzzle and then this one again; a dialog moves its
        keyboard focus on (a frame where it has more than one control)."""
        if key != "main":
            self.screen.key("Tab")
            return
        self.focus_game()
        level = self.level()
        check(level, f"{self.desktop}: no puzzle on the board (first_puzzle() first)")
        self.screen.key("ctrl+n")
        try:
            wait_for("another puzzle after Ctrl+N", lambda: self.level() != level, ignore=(AtspiError,))
        except WaitTimeout:
            self.alive("after Ctrl+N")
            fail(f"{self.desktop}: Ctrl+N did not change the puzzle from {level}")
        self.screen.key("ctrl+p")
        self.expect(self.main.caption, "Ctrl+P back to the puzzle", ("label", level))

    def check_dialog_over_game(self, key):
        """A modal dialog opens over the main window: its client area inside the
        main window's. Leaves the dialog open; returns its box."""
        main, _ = self.main_window()
        caption = self.geometry.windows[key].caption
        dialog = self.open_dialog(key)
        inside = (main.x <= dialog.x and dialog.right <= main.right
                  and main.y <= dialog.y and dialog.bottom <= main.bottom)
        self.screen.steady_screenshot(f"{self.desktop}-{key}-over-the-game")
        check(inside, f"{self.desktop}: {caption} opened at {dialog}, not over the game's window {main}")
        self.say(f"{caption} opened over the game: {dialog} inside {main}")
        return dialog

    def check_help_comes_forward(self):
        """F1 with the help window open behind the game brings it forward and
        gives it the keyboard. Leaves the help window open and active."""
        self.focus_game()
        self.screen.key("F1")
        self.expect(HELP_APP, "F1", ("filler", HELP_TOPIC))
        self.focus_game()
        try:
            wait_for("the game active again", lambda: self.active(self.main.caption, self.main.caption))
        except WaitTimeout as error:
            fail(f"{self.desktop}: a click on the game did not make it active ({error})")
        self.screen.key("F1")
        try:
            wait_for("help active after F1", lambda: self.active(HELP_APP, HELP_TOPIC))
        except WaitTimeout as error:
            fail(f"{self.desktop}: F1 with help open behind the game left help behind ({error}; "
                 f"the game {'active' if self.active(self.main.caption, self.main.caption) else 'not active'})")
        self.screen.steady_screenshot(f"{self.desktop}-help-after-F1")
        self.say("F1 with help behind the game: help active")
