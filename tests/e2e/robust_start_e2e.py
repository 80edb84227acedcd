#!/usr/bin/python3
"""The game starts and stays playable whatever its surroundings: no sound
server, a sound server that takes the connection and never answers, a sound
output module cut short (a damaged install), no help file, a help file that
cannot be read (a folder) or is not a help file (random bytes). In each: the
window shows within seconds, Restart Level and a press on a piece work, F1
leaves the game answering, and Alt+F4 ends the game and its help viewer.
Start-up and exit times are printed, not judged."""

import os
import re
import shutil
import socket
import threading
import time

from harness import Session, WaitTimeout, check, run_test, wait_for
from harness.game import RIGHT, Game, programs_dir
from harness.geometry import load
from harness.x11 import X11

MODULE = "libslidora_sound_output.so"
VIEWER_WINDOW = "Slidora Help$"
# The game looks for its sound output 300 ms after its window first shows,
# on a thread of its own; where what it then writes cannot be seen (standard
# error closed), it gets this long.
SOUND_SEARCH_SETTLE_S = 1.0


class FrozenSoundServer:
    """A sound server that accepts every connection and never says a word."""

    def __init__(self, path):
        self.path = path
        self.connections = []
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(str(path))
        self.listener.listen(16)
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                self.connections.append(self.listener.accept()[0])
            except OSError:
                return

    def close(self):
        """Stops listening and drops every held connection."""
        self.listener.close()
        for connection in self.connections:
            connection.close()


class Checks:
    """The cases, sharing one display."""

    def __init__(self, session, bin_dir, geometry):
        self.session = session
        self.bin_dir = bin_dir
        self.geometry = geometry
        self.x11 = X11(session)
        self.no_server = f"unix:{session.tmp}/no-sound-server"

    def program_folder(self, kind):
        """A folder with the game and its viewer, and as Slidora.HLP: nothing
        ("none"), a folder ("folder") or random bytes ("garbage"); or
        ("module-cut") the help file and the sound output module's first
        16,000 bytes."""
        folder = self.session.private_dir(f"program-{kind}", 0o755)
        for program in ("slidora", "slidora-help"):
            shutil.copy2(self.bin_dir / program, folder)
        if kind == "folder":
            (folder / "Slidora.HLP").mkdir()
        elif kind == "garbage":
            (folder / "Slidora.HLP").write_bytes(os.urandom(6000))
        elif kind == "module-cut":
            shutil.copy2(self.bin_dir / "Slidora.HLP", folder)
            (folder / MODULE).write_bytes((self.bin_dir / MODULE).read_bytes()[:16000])
        return folder

    def start(self, name, folder, env=None, close_stderr=False):
        game = Game(self.session, self.x11, self.geometry)
        try:
            game.start([folder / "slidora"], env=env, close_stderr=close_stderr)
        except WaitTimeout as error:
            raise WaitTimeout(f"{name}: no window: {error}") from None
        return game

    def board(self, game):
        """Finds the board. Centring is another test's business: a window left
        partly off the screen is noted and moved into view."""
        try:
            game.board(timeout=5.0)
        except WaitTimeout:
            print(f"  NOTE: the window is not wholly on the screen ({self.x11.frame(game.window)}); moved into view")
            self.x11.move_window(game.window, 40, 40)
            game.board()

    def restart_shows_the_first_puzzle(self, game, name, when):
        """Ctrl+R brings Beginner 1 back: the target in its first place."""
        game.press("ctrl+r")
        game.set_puzzle(self.geometry.puzzle(1))
        target = game.piece_box(0)
        game.wait_board(f"{name}: Beginner 1 after Ctrl+R {when}",
                        [(target.x + 52, target.y + 24, False), (target.right + 3, target.y + 24, True)])

    def case(self, name, folder, env=None):
        """Starts the game from folder and plays it through the checks; prints one
        line of timings. Returns the game."""
        started = time.monotonic()
        game = self.start(name, folder, env)
        shown = time.monotonic()
        self.board(game)
        self.restart_shows_the_first_puzzle(game, name, "at start")
        target = game.piece_box(0)
        game.click_piece(0, RIGHT)
        game.wait_board(f"{name}: the target one cell right after a right press",
                        [(target.x + 17, target.y + 24, True), (target.right + 3, target.y + 24, False)])

        game.press("F1")
        viewer = game.help_viewer()
        self.x11.find_window(VIEWER_WINDOW)
        check(game.alive(), f"{name}: the game ended on F1")
        self.restart_shows_the_first_puzzle(game, name, "after F1")

        closing = time.monotonic()
        game.press("alt+F4")
        status = game.process.wait(what=f"{name}: Alt+F4 to end the game")
        ended = time.monotonic()
        check(status == 0, f"{name}: the game exited with status {status} ({game.process.log_text()[-400:]})")
        viewer.wait(what=f"{name}: the help viewer to end with the game")
        print(f"  {name:<22} start-up {1000 * (shown - started):5.0f} ms, exit {1000 * (ended - closing):5.0f} ms")
        return game

    def stderr_closed(self, folder):
        """The game started with its standard error closed and a warning bound to
        come (a damaged sound module, no XDG_RUNTIME_DIR): a closed descriptor 2
        would go to the display's connection, and the warning would be written
        into it. F2 must still open Level Options."""
        game = self.start("standard error closed", folder, env={"XDG_RUNTIME_DIR": None}, close_stderr=True)
        time.sleep(SOUND_SEARCH_SETTLE_S)
        game.press("F2")
        options = self.geometry.windows["options"].title_pattern
        dialog = self.x11.find_window(options)
        self.x11.press(dialog, "Return")
        self.x11.wait_gone(options)
        check(game.alive(), "standard error closed: the game ended")
        game.process.stop()
        print("  standard error closed: Level Options opens")

    def folder_not_utf8(self):
        """A game folder whose name is not valid UTF-8: the game still finds its
        help viewer (F1 starts it) and its sound output module (it maps it, and
        says nothing about either)."""
        folder = self.session.tmp / os.fsdecode(b"game-\xff\xfe")
        folder.mkdir()
        for program in ("slidora", "slidora-help", "Slidora.HLP", MODULE):
            shutil.copy2(self.bin_dir / program, folder)
        game = self.start("folder not UTF-8", folder)
        game.press("F1")
        game.help_viewer()
        module = os.fsencode(folder / MODULE)
        wait_for("folder not UTF-8: the game to load its sound output module",
                 lambda: module in open(f"/proc/{game.process.pid}/maps", "rb").read())
        complaints = re.findall(r".*(?:no help viewer|No sound: .*(?:cannot open|no such)).*", game.process.log_text())
        check(not complaints, f"folder not UTF-8: a file was not found: {complaints}")
        game.process.stop()
        print("  folder not UTF-8: help viewer and sound module found")

    def no_display(self):
        """Without any display the game says so in one line and ends with status 1,
        on a login without a runtime folder and one whose folder holds no compositor."""
        for runtime in (None, self.session.tmp):
            result = self.session.call([self.bin_dir / "slidora"], timeout=60,
                                       env={"DISPLAY": None, "WAYLAND_DISPLAY": None, "XDG_RUNTIME_DIR": runtime,
                                            "QT_QPA_PLATFORM": ""})
            said = result.stdout + result.stderr
            check(result.returncode == 1, f"no display: exit status {result.returncode}, not 1 ({said.strip()})")
            check(len(said.splitlines()) == 1, f"no display: not one line: {said}")
            check(said.startswith("slidora: cannot open the display"), f"no display: {said.strip()}")
            print(f"  no display (runtime folder {runtime or 'unset'}): {said.strip()}")


def main(argv):
    bin_dir = programs_dir(argv, "slidora", "slidora-help", "Slidora.HLP", MODULE)
    geometry = load(bin_dir)
    with Session("robust-start") as session:
        session.start_xvfb()
        session.start_openbox()  # Alt+F4 needs a window manager
        checks = Checks(session, bin_dir, geometry)
        print("robust start-up (window shown after exec; exit after Alt+F4):")
        checks.case("no sound server", bin_dir, {"PULSE_SERVER": checks.no_server})
        frozen = FrozenSoundServer(session.tmp / "frozen-sound-server")
        try:
            checks.case("frozen sound server", bin_dir, {"PULSE_SERVER": f"unix:{frozen.path}"})
            check(frozen.connections, "the game never asked the frozen sound server")
        finally:
            frozen.close()
        checks.case("no help file", checks.program_folder("none"))
        checks.case("help file is a folder", checks.program_folder("folder"))
        checks.case("help file is garbage", checks.program_folder("garbage"))

        # Loaded, a module cut short would be mapped past its end and the game
        # would die of SIGBUS at the first touch. The module is loaded before
        # any server is asked, so none is needed here.
        cut = checks.program_folder("module-cut")
        game = checks.case("sound module cut short", cut, {"PULSE_SERVER": checks.no_server})
        lines = [line for line in game.process.log_text().splitlines() if "No sound" in line]
        check(len(lines) == 1, f"sound module cut short: not one line about it ({game.process.log_text()})")
        checks.stderr_closed(cut)
        checks.folder_not_utf8()
        checks.no_display()
    print("robust start-up end to end: ok")


run_test(main)
