"""The game as a player meets it on an X display: its window, the board on screen, presses on pieces, its help viewer."""

from pathlib import Path

from .session import fail, skip
from .wait import Unmet, wait_for
from .x11 import X11Error

LEFT, RIGHT = 1, 3  # mouse buttons: left moves a piece left or up, right moves it right or down
VIEWER_NAME = "slidora-help"


def programs_dir(argv, *programs):
    """The folder of the built programs (argv[1]); skips when one of programs is not in it."""
    if len(argv) < 2:
        fail(f"usage: {argv[0]} BIN_DIR (the folder of the built programs)")
    folder = Path(argv[1]).resolve()
    for program in programs:
        if not (folder / program).exists():
            skip(f"{program} is not built in {folder}")
    return folder


def expected_offset(screen, size, rule):
    """Where a frame of size lands on a screen of that size, by the window's rule:
    "half" windows (the main window, level options, win) keep half twips, an
    odd pixel left over rounded up; "whole" ones (About) drop them, rounded down."""
    spare = screen - size
    return (spare + 1) // 2 if rule == "half" else spare // 2


def children_named(pid, name):
    """Ids of the running child processes of pid whose command name is name."""
    found = []
    for stat in Path("/proc").glob("[0-9]*/stat"):
        try:
            text = stat.read_text(encoding="ascii", errors="replace")
        except OSError:
            continue
        command = text[text.find("(") + 1:text.rfind(")")]
        fields = text[text.rfind(")") + 2:].split()
        if command == name and fields[0] not in ("Z", "X") and int(fields[1]) == pid:
            found.append(int(stat.parent.name))
    return sorted(found)


class Game:
    """One run of the game in a session: its process, its main window and, once
    board() found it, where the board picture lies on screen."""

    def __init__(self, session, x11, geometry, scale=1):
        self.session = session
        self.x11 = x11
        self.geometry = geometry
        self.scale = scale
        self.process = None
        self.window = None
        self.origin = None
        self.starts = {}
        self.places = {}

    def start(self, argv, env=None, close_stderr=False, log_name="slidora", timeout=10.0):
        """Starts argv (the game, or a wrapper that execs it) and waits for its main window."""
        self.process = self.session.run(argv, env=env, log_name=log_name, close_stderr=close_stderr)
        self.window = self.wait_window(timeout)
        return self

    def wait_window(self, timeout=10.0):
        """Waits for the game's main window (by its caption and the game's process id)."""
        caption = self.geometry.windows["main"].title_pattern

        def shown():
            if not self.process.alive():
                fail(f"the game ended before its window showed (status {self.process.returncode}): "
                     f"{self.process.log_text().strip()}")
            return self.x11.search(caption, pid=self.process.pid)

        return wait_for("the game's window", shown, timeout)[0]

    def alive(self):
        """True while the game runs."""
        return self.process.alive()

    def press(self, *keys):
        """Keys to the game's window, made active first."""
        self.x11.press(self.window, *keys)

    def menu(self, menu_key, item_key):
        """Opens a menu of the game's window with its key (e.g. "alt+h") and, once
        the menu shows, chooses an item by its key (e.g. "a")."""
        before = set(self.x11.search(""))
        self.press(menu_key)
        wait_for(f"the menu of {menu_key} to show", lambda: set(self.x11.search("")) - before, ignore=(X11Error,))
        self.x11.key(item_key)

    def wait_centred(self, window, rule, name, tolerance=0, timeout=10.0):
        """Waits until the window's frame stands where its rule centres it, within
        tolerance pixels each way; returns the error (dx, dy) it settled at."""

        def centred():
            error = self.centring_error(window, rule)
            if max(abs(error[0]), abs(error[1])) <= tolerance:
                return [error]  # truthy even for an error of (0, 0)
            return Unmet(f"frame {self.x11.frame(window)} off by {error}")

        return wait_for(f"{name}'s frame centred by its rule", centred, timeout, ignore=(X11Error,))[0]

    def centring_error(self, window, rule):
        """(dx, dy): how far the window's frame stands from where its rule centres it."""
        frame = self.x11.frame(window)
        width, height = self.x11.screen_size()
        return (frame.x - expected_offset(width, frame.width, rule),
                frame.y - expected_offset(height, frame.height, rule))

    # --- The board on screen ---------------------------------------------------

    def board(self, timeout=10.0):
        """Waits until the whole field shows at its size (the window may still be
        settling into place); returns the screen pixel of board picture pixel
        (0, 0). The field's colour is the anchor."""
        field = self.geometry.field(self.scale)
        box = self.wait_colour_box("the whole board field on screen", self.geometry.field_colour,
                                   (field.width, field.height), timeout)
        self.origin = (box.x - field.x, box.y - field.y)
        return self.origin

    def at(self, x, y):
        """The screen pixel of board picture pixel (x, y) in natural pixels."""
        if self.origin is None:
            raise RuntimeError("board() first")
        return self.origin[0] + x * self.scale, self.origin[1] + y * self.scale

    def colour(self, shot, x, y):
        """The colour of board picture pixel (x, y) in a screenshot."""
        return shot.pixel(*self.at(x, y))

    def is_field(self, shot, x, y):
        """True if board picture pixel (x, y) shows the field's colour."""
        return self.colour(shot, x, y) == self.geometry.field_colour

    def wait_board(self, what, expected, timeout=10.0):
        """Waits until every (x, y, field) in expected holds: board picture pixel
        (x, y) shows the field's colour exactly when field is True. Returns the
        shot it saw it in."""

        def holds():
            shot = self.x11.screenshot()
            wrong = [(x, y, self.colour(shot, x, y)) for x, y, field in expected
                     if self.is_field(shot, x, y) != field]
            return shot if not wrong else Unmet(f"board pixels (x, y, colour) not as expected: {wrong}")

        return wait_for(what, holds, timeout, interval=0.2, ignore=(X11Error,))

    def wait_colour_box(self, what, colour, size, timeout=10.0):
        """Waits until the pixels of colour on screen span exactly size (width,
        height); returns their Box."""

        def spans():
            box = self.x11.screenshot().colour_box(colour)
            if box is not None and (box.width, box.height) == tuple(size):
                return box
            return Unmet(f"colour {colour} spans {box}, {size[0]} x {size[1]} wanted")

        return wait_for(what, spans, timeout, interval=0.2, ignore=(X11Error,))

    # --- Pieces ------------------------------------------------------------------

    def set_puzzle(self, puzzle):
        """Follows the pieces from puzzle's start (after Restart Level on it)."""
        self.starts = {piece.index: piece for piece in puzzle.pieces if piece.takes_part}
        self.places = dict(self.starts)

    def piece_box(self, index):
        """Where piece index's picture stands now, in board picture pixels."""
        start, now = self.starts[index], self.places[index]
        pitch = self.geometry.cell_pitch
        return start.box.moved(pitch * (now.column - start.column), pitch * (now.row - start.row))

    def click_piece(self, index, button, inset=20):
        """Presses a mouse button inset pixels into the first cell of piece index,
        where the moves followed so far put it, and follows the move it makes."""
        box = self.piece_box(index)
        self.x11.click(*self.at(box.x + inset, box.y + inset), button)
        self.follow(index, button)

    def move_piece(self, index, button):
        """click_piece, then waits until the board shows the move: the cell the
        piece entered covered, the one it left bare."""
        before = self.cells_of(index)
        self.click_piece(index, button)
        after = self.cells_of(index)
        entered, left = (after - before).pop(), (before - after).pop()
        return self.wait_board(f"piece {index} moved from cell {left} into {entered}",
                               [(*self.cell_centre(*entered), False), (*self.cell_centre(*left), True)])

    def cells_of(self, index):
        """The grid cells (column, row) piece index covers now."""
        piece = self.places[index]
        return {(piece.column, piece.row + step) if piece.vertical else (piece.column + step, piece.row)
                for step in range(piece.length)}

    def follow(self, index, button):
        """Notes one cell's move of piece index made by button."""
        piece = self.places[index]
        step = -1 if button == LEFT else 1
        if piece.vertical:
            self.places[index] = piece._replace(row=piece.row + step)
        else:
            self.places[index] = piece._replace(column=piece.column + step)

    def cell_centre(self, column, row):
        """The board picture pixel in the middle of a grid cell's piece-wide square."""
        x, y = self.geometry.cell(column, row)
        half = self.geometry.piece_thickness // 2
        return x + half, y + half

    def covered(self):
        """The grid cells (column, row) the pieces cover now."""
        return set().union(*(self.cells_of(index) for index in self.places))

    def free_cell(self):
        """A grid cell that no piece covers now."""
        covered = self.covered()
        for row in range(self.geometry.board_size):
            for column in range(self.geometry.board_size):
                if (column, row) not in covered:
                    return column, row
        fail("no free cell on the board")
        return None

    # --- The help viewer the game starts ----------------------------------------

    def help_viewer(self, timeout=10.0):
        """Waits for the help viewer the game started; it joins the session's processes."""
        pids = wait_for("a help viewer under the game", lambda: children_named(self.process.pid, VIEWER_NAME),
                        timeout, interval=0.05)
        return self.session.adopt(pids[0], VIEWER_NAME)
