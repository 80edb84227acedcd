#!/usr/bin/python3
"""The game on a Wayland desktop, under weston.
 (a) With an X server reachable as well (DISPLAY set, as XWayland gives every
     Wayland session) the game's window appears on the X server.
 (b) With no X server the game runs as a native Wayland client: title, fixed
     size and application id as the compositor gets them, F2 and Help > About
     open their dialogs, OK closes them and the keyboard is the main window's
     again, F1 opens the help viewer, whose close button leaves a running
     game; maximising the fixed window is undone, a minimised modal dialog
     comes back when the main window is clicked, and maximising and then
     minimising a dialog leaves the game running.
weston runs on its X11 backend inside a private Xvfb: its headless backend has
no keyboard or pointer, so no window would ever get the focus that F1 and the
menu keys need. Input goes in as X events to weston's window; what the game
shows is read over AT-SPI and from screenshots."""

import re
import time

from harness import Session, check, fail, run_test, skip
from harness.atspi import Accessibility, AtspiError
from harness.compositors import QtTitleBar, native_environment, require_native_wayland, start_weston, wire_log_has
from harness.game import programs_dir
from harness.geometry import load
from harness.wait import Unmet, WaitTimeout, wait_for
from harness.x11 import Box, X11Error

APP_ID = "app.slidora.Slidora"  # the desktop entry's name, which the compositor gets
HELP_APP = "Slidora Help"
HELP_TOPIC = "How to Play - Slidora Help"
WHITE = (255, 255, 255)
# weston ends a client whose surface does not match a state it was configured
# with; a client that lives on shows nothing new. This long after the client
# asked for the state, the game is looked for.
STATE_SETTLE_S = 1.0


def main(argv):
    bin_dir = programs_dir(argv, "slidora")
    geometry = load(bin_dir)
    require_native_wayland()
    missing = Accessibility.available()
    if missing:
        skip(missing)
    with Session("wayland") as session:
        session.start_dbus()
        # No window manager: the display holds weston's window, which must stay where it is.
        session.start_xvfb()
        session.env.pop("QT_QPA_PLATFORM")  # the game chooses: that is what is tested here
        atspi = Accessibility(session)
        atspi.start_bus()
        session.env.update(atspi.environment())
        weston = start_weston(session)
        WaylandTest(session, weston, atspi, bin_dir, geometry).run()
    print("wayland end to end: ok")


class WaylandTest:
    """The game under weston: first on the X server, then as a native client."""

    def __init__(self, session, weston, atspi, bin_dir, geometry):
        self.session = session
        self.weston = weston
        self.x11 = weston.screen
        self.atspi = atspi
        self.bin_dir = bin_dir
        self.main = geometry.windows["main"]
        self.options = geometry.windows["options"]
        self.about = geometry.windows["about"]
        self.game = None

    def run(self):
        """Both parts, in order: the X11 size is what the native window must keep."""
        x11_size = self.on_the_x_server()
        self.native_start(x11_size)
        self.options_and_about()
        self.maximise_main_window(x11_size)
        self.minimised_dialog_comes_back()
        self.maximise_then_minimise(self.options, "F2")
        self.maximise_then_minimise(self.about, "alt+h", "a")
        self.help_close_button()

    # --- (a) An X server is there: the game uses it ----------------------------------

    def on_the_x_server(self):
        """Returns the client area's size the game has on the X server."""
        game = self.session.run([self.bin_dir / "slidora"], log_name="x11-game")
        try:
            window = self.x11.find_window(self.main.title_pattern, pid=game.pid)
        except WaitTimeout:
            fail(f"(a) with DISPLAY set, no game window on the X server: {game.log_text()[-2000:]}")
        size = self.x11.client_size(window)
        game.stop()
        print(f"(a) on the X server, client area {size[0]}, {size[1]}", flush=True)
        return size

    # --- (b) No X server: a native Wayland client -------------------------------------

    def native_start(self, x11_size):
        """The game starts natively, titled, with its application id and fixed at the X11 size."""
        self.weston.park_pointer()
        self.game = self.session.run([self.bin_dir / "slidora"], log_name="game",
                                     env=native_environment({"WAYLAND_DEBUG": "client"}))
        self.expect(self.main.caption, "(b) native start", ("frame", self.main.caption), ("label", "Game:"))
        self.alive("at start")
        check(not self.x11.search(self.main.title_pattern, visible=False), "(b) the game went to an X server")
        wire = self.game.log_text()
        check(re.search(rf'xdg_toplevel@\d+\.set_title\("{re.escape(self.main.caption)}"\)', wire),
              f"(b) the toplevel is not titled {self.main.caption}")
        check(re.search(rf'xdg_toplevel@\d+\.set_app_id\("{re.escape(APP_ID)}"\)', wire),
              f"(b) the application id is not {APP_ID}")
        sizes = {kind: re.search(rf"set_{kind}_size\((\d+), (\d+)\)", wire) for kind in ("min", "max")}
        found = {kind: match and (int(match.group(1)), int(match.group(2))) for kind, match in sizes.items()}
        check(found["min"] == x11_size and found["max"] == x11_size,
              f"(b) the window is not fixed at the X11 size {x11_size}: min {found['min']}, max {found['max']}")
        print(f"(b) native Wayland: title, application id and fixed size {x11_size[0]}, {x11_size[1]}", flush=True)

    def options_and_about(self):
        """F2 and Help > About open their dialogs, OK closes them, and the keyboard
        is the main window's again once the player clicks it."""
        self.key("F2")
        self.expect(self.main.caption, "F2", ("dialog", self.options.caption), ("push button", "OK"))
        self.press_ok(self.options.caption)
        self.expect_gone(self.main.caption, f"{self.options.caption} stayed after OK", "dialog", self.options.caption)
        self.expect(self.main.caption, "after OK", ("label", "Beginner - 1"))
        self.alive("after F2 and OK")
        # weston offers no way for a client to take the keyboard back (no
        # xdg-activation): the player clicks the main window, as on any desktop.
        self.focus_game()
        self.key("ctrl+n")
        self.expect(self.main.caption, "Ctrl+N after the dialog closed", ("label", "Beginner - 2"))

        self.key("alt+h")
        self.expect(self.main.caption, "Alt+H", ("menu item", "About"))
        self.key("a")
        self.expect(self.main.caption, "Help > About", ("dialog", self.about.caption), ("push button", "OK"))
        self.press_ok(self.about.caption)
        self.expect_gone(self.main.caption, f"the {self.about.caption} box stayed after OK", "dialog",
                         self.about.caption)
        self.focus_game()
        self.key("ctrl+p")
        self.expect(self.main.caption, "Ctrl+P after the About box", ("label", "Beginner - 1"))
        self.alive("after About")

    def maximise_main_window(self, x11_size):
        """Maximise on the fixed window is undone: the client area stays where and as large as it was."""
        origin, before = self.client_area()
        self.weston.click(*QtTitleBar.button(Box(*origin, *x11_size), "maximise"))

        def undone():
            self.alive("after a maximise request on its fixed window")
            return wire_log_has(self.game, re.compile(r"xdg_toplevel@\d+\.unset_maximized\(\)"))

        try:
            wait_for("the game to undo the maximised state", undone)
        except WaitTimeout:
            fail("the maximised state was not undone")
        try:
            self.wait_colour_box("the client area where it was", self.main.background, before)
        except WaitTimeout as error:
            fail(f"the client area moved or changed size after maximise: {before} before ({error})")
        self.alive("after a maximise request on its fixed window")
        print("maximise: undone, the game lives", flush=True)

    def minimised_dialog_comes_back(self):
        """A minimised modal dialog comes back when the main window is clicked."""
        name, colour = self.options.caption, self.options.background
        self.focus_game()
        self.key("F2")
        self.expect(self.main.caption, "F2 again", ("dialog", name))
        dialog = self.dialog_on_screen(self.options)
        self.weston.click(*QtTitleBar.button(dialog, "minimise"))
        try:
            wait_for(f"{name} hidden", lambda: self.colour_box(colour) != dialog, interval=0.2)
        except WaitTimeout:
            fail("the minimise button did not hide the dialog")
        self.focus_game()
        try:
            wait_for(f"{name} back", lambda: self.size_of(self.colour_box(colour)) == self.size_of(dialog),
                     interval=0.2)
        except WaitTimeout:
            fail("the minimised dialog did not come back when the main window was clicked")
        self.press_ok(name, " after it came back")
        self.expect_gone(self.main.caption, f"{name} stayed after OK", "dialog", name)
        self.alive("after a minimised dialog")
        print("minimise: the modal dialog came back", flush=True)

    def maximise_then_minimise(self, design, *keys):
        """Qt's own title bar offers both on a dialog; weston ends a client whose
        surface does not match a maximised state it was configured with."""
        name = design.caption
        self.focus_game()
        self.key(keys[0])
        if len(keys) > 1:
            self.expect(self.main.caption, f"{keys[0]} opens its menu", ("menu item", "About"))
            self.key(*keys[1:])
        self.expect(self.main.caption, f"{name} opens", ("dialog", name))
        dialog = self.dialog_on_screen(design)
        self.title_bar_request(dialog, "maximise", "set_maximized", f"a maximise request on {name}")
        dialog = self.colour_box(design.background)
        check(dialog is not None, f"{name} left the screen after a maximise request")
        self.title_bar_request(dialog, "minimise", "set_minimized",
                               f"a maximise and then a minimise request on {name}")
        self.focus_game()
        self.expect(self.main.caption, f"{name} back after the minimise", ("dialog", name), ("push button", "OK"))
        self.press_ok(name)
        self.expect_gone(self.main.caption, f"{name} stayed after OK", "dialog", name)
        self.alive(f"after {name} closed")
        print(f"maximise, then minimise, on {name}: the game lives", flush=True)

    def help_close_button(self):
        """F1 opens the help viewer; its close button closes it and the game goes on."""
        self.focus_game()
        before = self.weston.steady_screenshot("before-help")
        self.key("F1")
        self.expect(HELP_APP, "F1", ("filler", HELP_TOPIC))

        # The viewer's topic pane: the white that was not on the screen before,
        # as large as a filler of the viewer's tree, whose place in the window
        # gives the window's place on the screen.
        def pane_found():
            after = self.weston.screenshot("help")
            white = new_colour_box(before, after, WHITE)
            tree = self.atspi.tree(HELP_APP)
            pane = white and next((node.box for node in tree if node.role == "filler" and node.box
                                   and self.size_of(node.box) == self.size_of(white)), None)
            window = next((node.box for node in tree if node.role == "filler" and node.name == HELP_TOPIC), None)
            if pane is None or window is None:
                return Unmet(f"new white {white}, no filler of its size in the viewer's tree")
            return white, pane, window

        try:
            white, pane, window = wait_for("the viewer's topic pane on the screen", pane_found, interval=0.2,
                                           ignore=(AtspiError, X11Error))
        except WaitTimeout as error:
            fail(f"the viewer's topic pane is not on the screen ({error})")
        client = Box(white.x - pane.x, white.y - pane.y, window.width, window.height)
        self.weston.click(*QtTitleBar.button(client, "close"))
        self.expect_gone(HELP_APP, "the viewer's window stayed after its close button", "filler", HELP_TOPIC)
        self.alive("after the help viewer closed")
        self.focus_game()
        self.key("ctrl+n")
        self.expect(self.main.caption, "Ctrl+N after the help viewer closed", ("label", "Beginner - 2"))

    # --- Means ---------------------------------------------------------------------------

    def key(self, *keys):
        """Keys into weston's window, for its focused client."""
        self.weston.key(*keys)

    def alive(self, when):
        """Fails with the end of the game's log if it ended."""
        if not self.game.alive():
            tail = "\n".join(self.game.log_text().splitlines()[-20:])
            fail(f"the game ended: {when} (status {self.game.returncode})\n{tail}")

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
            fail(f"{what}: no {missing[0]}")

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
            fail(failure)

    def press_ok(self, dialog, when=""):
        """Presses the showing OK button over AT-SPI."""
        try:
            self.atspi.press(self.main.caption, "push button", "OK")
        except AtspiError as error:
            fail(f"the OK of {dialog} could not be pressed{when} ({error})")

    def colour_box(self, colour):
        """The box of a colour on weston's output now, or None."""
        return self.weston.screenshot().colour_box(colour)

    @staticmethod
    def size_of(box):
        """(width, height) of a box, or None."""
        return None if box is None else (box.width, box.height)

    def wait_colour_box(self, what, colour, box):
        """Waits until the pixels of colour on the output span exactly box."""
        return wait_for(what, lambda: self.colour_box(colour) == box or Unmet(f"{self.colour_box(colour)}"),
                        interval=0.2, ignore=(X11Error,))

    def client_area(self):
        """Where the game's client area stands on the screen: its corner (x, y),
        and its background's box. The background's box on the output is
        matched by size to the filler AT-SPI reports, whose place is
        window-relative (Wayland clients know no more)."""

        def found():
            box = self.colour_box(self.main.background)
            tree = self.atspi.tree(self.main.caption)
            area = box and next((node.box for node in tree if node.role == "filler" and node.box
                                 and self.size_of(node.box) == self.size_of(box)), None)
            if area is None:
                return Unmet(f"background {box}, no filler of its size")
            return (box.x - area.x, box.y - area.y), box

        try:
            return wait_for("the game's client area on the screen", found, interval=0.2,
                            ignore=(AtspiError, X11Error))
        except WaitTimeout as error:
            fail(f"the game's client area is not on the screen ({error})")
        return None

    def focus_game(self):
        """A click on the empty end of the menu bar: right of the last menu's
        title, in the middle of the bar."""
        origin, background = self.client_area()
        titles = [node.box for node in self.atspi.tree(self.main.caption)
                  if node.role == "menu item" and node.shows() and node.box]
        check(titles, "the game's menu bar shows no menu")
        last = max(title.right for title in titles)
        x = (last + background.width) // 2
        y = titles[0].y + titles[0].height // 2
        self.weston.click(origin[0] + x, origin[1] + y)

    def dialog_on_screen(self, design):
        """Waits until a dialog's background spans its client area on the output; returns that box."""
        try:
            return wait_for(f"{design.caption} on the screen",
                            lambda: self.size_of(self.colour_box(design.background)) == design.client
                            and self.colour_box(design.background), interval=0.2, ignore=(X11Error,))
        except WaitTimeout:
            fail(f"the {design.caption} dialog is not on the screen")
        return None

    def title_bar_request(self, client, button, request, what):
        """Clicks a button of Qt's title bar over client, waits until the game
        asked the compositor for its state, and gives weston its turn to answer."""
        self.weston.click(*QtTitleBar.button(client, button))
        pattern = re.compile(rf"xdg_toplevel@\d+\.{request}\(\)")
        try:
            wait_for(f"the game to ask for {request}", lambda: wire_log_has(self.game, pattern))
        except WaitTimeout:
            self.alive(f"after {what}")
            fail(f"the {button} button sent no {request}: {what}")
        time.sleep(STATE_SETTLE_S)
        self.alive(f"after {what}")


def new_colour_box(before, after, colour):
    """The box of the pixels of colour in after that were another colour in before, or None."""
    pattern = bytes(colour)
    left = top = right = bottom = None
    stride = 3 * after.width
    for y in range(after.height):
        row_after = after.rgb[y * stride:(y + 1) * stride]
        if pattern not in row_after:
            continue
        row_before = before.rgb[y * stride:(y + 1) * stride]
        if row_after == row_before:
            continue
        for x in range(after.width):
            i = 3 * x
            if row_after[i:i + 3] == pattern and row_before[i:i + 3] != pattern:
                top = y if top is None else top
                bottom = y
                left = x if left is None else min(left, x)
                right = x if right is None else max(right, x)
    return None if top is None else Box(left, top, right - left + 1, bottom - top + 1)


run_test(main)
