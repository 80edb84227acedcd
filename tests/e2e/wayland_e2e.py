#!/usr/bin/python3
"""The game on a Wayland desktop, under weston.
 (a) With an X server reachable as well (DISPLAY set, as XWayland gives every
     Wayland session) the game's window appears on the X server.
 (b) With no X server the game runs as a native Wayland client, on a quiet
     weston (no panel): title, fixed size and application id as the
     compositor gets them, F2 and Help > About open their dialogs, OK closes
     them and the keyboard is the main window's again, F1 opens the help
     viewer, whose close button leaves a running game; maximising the fixed
     window is undone, and a minimised modal dialog comes back when the main
     window is clicked.
 (c) Under weston's default shell, panel on, as a player meets it: maximise,
     and maximise then minimise, through Qt's own title bar on the main window
     and on each modal dialog leave the game running, each window where it was
     and as large (weston ends a client whose surface does not match a
     maximised state it was given; the game takes the request back at once).
weston runs on its X11 backend inside a private Xvfb: its headless backend has
no keyboard or pointer, so no window would ever get the focus that F1 and the
menu keys need. Input goes in as X events to weston's window; what the game
shows is read over AT-SPI and from screenshots."""

import re

from harness import Session, check, fail, run_test, skip
from harness.atspi import Accessibility, AtspiError
from harness.compositors import (QtTitleBar, native_environment, require_native_wayland, start_weston, wire_log_has,
                                 x_server_size)
from harness.game import programs_dir
from harness.geometry import load
from harness.wait import Unmet, WaitTimeout, wait_for
from harness.wayland_rules import HELP_APP, HELP_TOPIC, NativeGame
from harness.x11 import Box, X11Error

APP_ID = "app.slidora.Slidora"  # the desktop entry's name, which the compositor gets
WHITE = (255, 255, 255)
DEFAULT_SHELL = "weston, default shell"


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
        session.start_xvfb(*x_server_size())
        session.env.pop("QT_QPA_PLATFORM")  # the game chooses: that is what is tested here
        atspi = Accessibility(session)
        atspi.start_bus()
        session.env.update(atspi.environment())
        weston = start_weston(session)
        WaylandTest(session, weston, atspi, bin_dir, geometry).run()
        # One weston at a time on the display: each is a window over all of it.
        weston.process.stop()
        default_shell(session, start_weston(session, panel=True, name="slidora-weston-panel"), atspi, bin_dir,
                      geometry)
    print("wayland end to end: ok")


class WaylandTest:
    """The game under a quiet weston: first on the X server, then as a native client."""

    def __init__(self, session, weston, atspi, bin_dir, geometry):
        self.session = session
        self.weston = weston
        self.x11 = weston.screen
        self.atspi = atspi
        self.bin_dir = bin_dir
        self.geometry = geometry
        self.main = geometry.windows["main"]
        self.options = geometry.windows["options"]
        self.about = geometry.windows["about"]
        self.game = None  # the native game, a NativeGame

    def run(self):
        """Both parts, in order: the X11 size is what the native window must keep."""
        x11_size = self.on_the_x_server()
        self.native_start(x11_size)
        self.options_and_about()
        self.maximise_main_window()
        self.minimised_dialog_comes_back()
        self.help_close_button()
        self.game.process.stop()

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
        process = self.session.run([self.bin_dir / "slidora"], log_name="game",
                                   env=native_environment({"WAYLAND_DEBUG": "client"}))
        self.game = NativeGame(self.session, self.weston, self.atspi, process, self.geometry, "weston")
        self.game.expect(self.main.caption, "(b) native start", ("frame", self.main.caption), ("label", "Game:"))
        check(not self.x11.search(self.main.title_pattern, visible=False), "(b) the game went to an X server")
        wire = process.log_text()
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
        game = self.game
        self.weston.key("F2")
        game.expect(self.main.caption, "F2", ("dialog", self.options.caption), ("push button", "OK"))
        game.close_dialog("options")
        game.expect(self.main.caption, "after OK", ("label", "Beginner - 1"))
        game.alive("after F2 and OK")
        # weston offers no way for a client to take the keyboard back (no
        # xdg-activation): the player clicks the main window, as on any desktop.
        game.focus_game()
        self.weston.key("ctrl+n")
        game.expect(self.main.caption, "Ctrl+N after the dialog closed", ("label", "Beginner - 2"))

        game.open_dialog("about")
        game.close_dialog("about")
        game.focus_game()
        self.weston.key("ctrl+p")
        game.expect(self.main.caption, "Ctrl+P after the About box", ("label", "Beginner - 1"))
        game.alive("after About")

    def maximise_main_window(self):
        """Maximise on the fixed window is taken back: the client area stays where and as large as it was."""
        game = self.game
        client, before = game.main_window()
        self.weston.click(*QtTitleBar.button(client, "maximise"))

        def undone():
            game.alive("after a maximise request on its fixed window")
            return wire_log_has(game.process, re.compile(r"xdg_toplevel@\d+\.unset_maximized\(\)"))

        try:
            wait_for("the game to take the maximised state back", undone)
        except WaitTimeout:
            fail("the maximised state was not taken back")
        try:
            wait_for("the client area where it was", lambda: game.colour_box(self.main.background) == before
                     or Unmet(f"{game.colour_box(self.main.background)}"), interval=0.2, ignore=(X11Error,))
        except WaitTimeout as error:
            fail(f"the client area moved or changed size after maximise: {before} before ({error})")
        game.alive("after a maximise request on its fixed window")
        print("maximise: taken back, the game lives", flush=True)

    def minimised_dialog_comes_back(self):
        """A minimised modal dialog comes back when the main window is clicked."""
        game = self.game
        name, colour = self.options.caption, self.options.background
        dialog = game.open_dialog("options")
        self.weston.click(*QtTitleBar.button(dialog, "minimise"))
        try:
            wait_for(f"{name} hidden", lambda: game.colour_box(colour) != dialog, interval=0.2)
        except WaitTimeout:
            fail("the minimise button did not hide the dialog")
        game.focus_game()
        try:
            wait_for(f"{name} back", lambda: game.size_of(game.colour_box(colour)) == game.size_of(dialog),
                     interval=0.2)
        except WaitTimeout:
            fail("the minimised dialog did not come back when the main window was clicked")
        game.close_dialog("options")
        game.alive("after a minimised dialog")
        print("minimise: the modal dialog came back", flush=True)

    def help_close_button(self):
        """F1 opens the help viewer; its close button closes it and the game goes on."""
        game = self.game
        game.focus_game()
        before = self.weston.steady_screenshot("before-help")
        self.weston.key("F1")
        game.expect(HELP_APP, "F1", ("filler", HELP_TOPIC))

        # The viewer's topic pane: the white that was not on the screen before,
        # as large as a filler of the viewer's tree, whose place in the window
        # gives the window's place on the screen.
        def pane_found():
            after = self.weston.screenshot("help")
            white = new_colour_box(before, after, WHITE)
            tree = self.atspi.tree(HELP_APP)
            pane = white and next((node.box for node in tree if node.role == "filler" and node.box
                                   and game.size_of(node.box) == game.size_of(white)), None)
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
        game.expect_gone(HELP_APP, "the viewer's window stayed after its close button", "filler", HELP_TOPIC)
        game.alive("after the help viewer closed")
        game.focus_game()
        self.weston.key("ctrl+n")
        game.expect(self.main.caption, "Ctrl+N after the help viewer closed", ("label", "Beginner - 2"))


# --- (c) weston's default shell, as a player meets it ----------------------------------------


def default_shell(session, weston, atspi, bin_dir, geometry):
    """Qt's title bar on every window of the game under weston's default shell.
    The main window's maximise then minimise comes last: nothing brings a
    minimised main window back under weston."""
    process = session.run([bin_dir / "slidora"], log_name="game-default-shell",
                          env=native_environment({"WAYLAND_DEBUG": "client"}))
    game = NativeGame(session, weston, atspi, process, geometry, DEFAULT_SHELL)
    caption = geometry.windows["main"].caption
    game.expect(caption, "(c) native start", ("frame", caption))
    game.first_puzzle()
    for key in ("main", "options", "about", "win"):
        game.check_title_bar(key)
    for key in ("options", "about", "win", "main"):
        game.check_title_bar(key, then_minimise=True)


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
