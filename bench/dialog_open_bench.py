#!/usr/bin/python3
"""Opening the game's dialogs against bare Qt dialogs. Not a test: it prints figures to read.

  bench/dialog_open_bench.py [--rounds N] [--before BUILD_DIR] [--no-sound] [BUILD_DIR]

On a private X server with openbox (and a private PulseAudio server, as a
player has one), the game of BUILD_DIR (default build/), the game of
another build (--before, e.g. an older commit's, shown beside it) and
bare_dialogs (bench/bare_dialogs.cpp: a bare main window whose F2, Help >
About and mouse press each open an empty fixed-size QDialog with exec(), of
the size and colour of the game's dialog it stands for) run side by side.
In each round every program in turn, in an order that rotates from round
to round, opens and closes (Return):
  - level options with F2;
  - About with alt+h, then a (the timed key);
  - the win dialog with the winning right press on the target of Beginner 1,
    after the catalogue's solution (from the build's geometry file); the
    bare program's press is anywhere in its client area.
dialog_probe (bench/dialog_probe.cpp) sends the timed key or press itself
through XTest and times, from it:
  - mapped: the window manager's frame of the dialog mapped on the root;
  - painted: the dialog's background colour showing on screen at half of
    eight sample points or more (points of its client area that no control
    covers), read every half millisecond once the frame is mapped. The
    screen itself is read because it is what the player sees: the X
    server's reports of drawing missed the program's drawing here and also
    come when the window manager moves a window, and Qt's own painting log
    would time the program's flush call, not the pixels.
Before the rounds every program opens each dialog once: these first
openings (with the loading they do) are printed apart and left out of the
medians. The figures are medians of the rounds, with the spread between
the quartiles, and the ratios to the bare dialogs. The goals: each dialog
mapped within 1.1 x the bare dialog, first paint within 1.2 x.
"""

import argparse
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))

# pylint: disable=wrong-import-position
from harness import Session, fail, run_test  # noqa: E402
from harness.game import LEFT, RIGHT, Game  # noqa: E402
from harness.geometry import load  # noqa: E402
from harness.wait import wait_for  # noqa: E402
from harness.x11 import X11, X11Error  # noqa: E402

GOALS = {"mapped": 1.1, "painted": 1.2}
DIALOGS = ("options", "about", "win")
NAMES = {"options": "Level Options (F2)", "about": "About (alt+h, a)", "win": "win dialog (press)"}
KEYSYMS = {"F2": 0xffbf, "a": 0x61}
SETTLE_S = 0.3  # after the window turns and before each timed input: earlier work done
MOVE_GAP_S = 0.06  # between the solution's presses, which the game answers at once
GRID = 12  # candidate points a row and a column, before those under controls are dropped
POINTS = 8  # each look at the screen costs the X server a request a point


def sample_points(window):
    """POINTS points of the dialog's client area that no control covers (2
    pixels of margin), spread over an even grid: where its background colour
    shows once it is painted. The bare dialog of the same size shows its
    colour everywhere."""
    width, height = window.client
    points = []
    for row in range(GRID):
        for column in range(GRID):
            x = (2 * column + 1) * width // (2 * GRID)
            y = (2 * row + 1) * height // (2 * GRID)
            if not any(box.x - 2 <= x < box.right + 2 and box.y - 2 <= y < box.bottom + 2
                       for box in window.controls.values()):
                points.append((x, y))
    if len(points) <= POINTS:
        return points
    return [points[i * len(points) // POINTS] for i in range(POINTS)]


class Probe:
    """dialog_probe on the session's display, one command a line."""

    def __init__(self, session, program):
        self.popen = subprocess.Popen([str(program)], env=session.environment(), stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE, text=True)
        session.adopt(self.popen.pid, "dialog_probe")

    def ask(self, line):
        """Sends a command; returns its answer line."""
        self.popen.stdin.write(line + "\n")
        self.popen.stdin.flush()
        answer = self.popen.stdout.readline().strip()
        if not answer:
            fail(f"dialog_probe ended (status {self.popen.poll()})")
        return answer

    def watch(self, colour, points):
        """What the next dialog shows once painted."""
        self.ask(f"watch {' '.join(map(str, colour))} " + " ".join(f"{x},{y}" for x, y in points))

    def time(self, line):
        """A timed key or click: (mapped ms, painted ms), or None with a note on standard error."""
        answer = self.ask(line)
        if answer.startswith("error"):
            print(f"  ({line}: {answer})", file=sys.stderr, flush=True)
            return None
        mapped, painted = answer.split()
        return float(mapped), float(painted)


class Program:
    """One program of the comparison: its window and how it opens each dialog."""

    def __init__(self, label, session, x11, probe, geometry):
        self.label = label
        self.session = session
        self.x11 = x11
        self.probe = probe
        self.geometry = geometry
        self.window = None
        self.first = {}
        self.rounds = {dialog: [] for dialog in DIALOGS}

    def turn(self):
        """Makes the program's window the active one, on top."""
        self.x11.activate(self.window)
        time.sleep(SETTLE_S)

    def dialog_title(self, dialog):
        """The dialog's window name, as a search pattern."""
        return self.geometry.windows[dialog].title_pattern

    def colour(self, dialog):
        """The background colour of the dialog."""
        return self.geometry.windows[dialog].background

    def points(self, dialog):
        """Where the probe looks for the dialog's colour."""
        return sample_points(self.geometry.windows[dialog])

    def open_and_close(self, dialog):
        """Opens the dialog with its timed input, closes it with Return; returns the probe's figures."""
        self.probe.watch(self.colour(dialog), self.points(dialog))
        if dialog == "options":
            figures = self.probe.time(f"key {KEYSYMS['F2']}")
        elif dialog == "about":
            self.open_menu("alt+h")
            figures = self.probe.time(f"key {KEYSYMS['a']}")
        else:
            x, y = self.prepare_win()
            self.x11.move(x, y)  # the pointer comes to rest (and its shape changes) before the timed press
            time.sleep(SETTLE_S)
            figures = self.probe.time(f"click {x} {y} {RIGHT}")
        self.close(dialog, figures is not None)
        return figures

    def open_menu(self, key):
        """Opens a menu with its key and waits until it shows."""
        before = set(self.x11.search(""))
        self.x11.key(key)
        wait_for(f"the menu of {key} to show", lambda: set(self.x11.search("")) - before, ignore=(X11Error,))
        time.sleep(SETTLE_S)

    def close(self, dialog, opened):
        """Sends Return to the dialog and waits until it is gone."""
        title = self.dialog_title(dialog)
        if opened or self.x11.is_open(title):
            self.x11.find_window(title)
            self.x11.key("Return")
            self.x11.wait_gone(title)
        else:
            self.x11.key("Escape")  # a menu left open
        time.sleep(SETTLE_S)

    def prepare_win(self):
        """Makes the next press the winning one; returns where to press."""
        raise NotImplementedError


class GameProgram(Program):
    """A build of the game."""

    def __init__(self, label, session, x11, probe, geometry, binary):
        super().__init__(label, session, x11, probe, geometry)
        self.game = Game(session, x11, geometry).start([binary], log_name=label)
        self.window = self.game.window
        self.game.board()
        where = x11.geometry(self.window)
        self.board_offset = (self.game.origin[0] - where.x, self.game.origin[1] - where.y)

    def prepare_win(self):
        # Beginner 1 from its start, solved but for the press that takes the target out. Return closed
        # the last win dialog through Close, the one button with the focus, so the game is still at
        # Beginner 1.
        puzzle = self.geometry.puzzle(1)
        where = self.x11.geometry(self.window)
        self.game.origin = (where.x + self.board_offset[0], where.y + self.board_offset[1])
        self.x11.key("ctrl+r")
        time.sleep(SETTLE_S)
        self.game.set_puzzle(puzzle)
        for piece, button in puzzle.solution:
            self.game.click_piece(piece, RIGHT if button == "R" else LEFT)
            time.sleep(MOVE_GAP_S)
        box = self.game.piece_box(0)
        return self.game.at(box.x + 20, box.y + 20)


class BareProgram(Program):
    """bare_dialogs, its dialogs sized and coloured as the game's."""

    def __init__(self, session, x11, probe, geometry, binary):
        super().__init__("bare", session, x11, probe, geometry)
        argv = [binary]
        for dialog in DIALOGS:
            window = geometry.windows[dialog]
            argv += [f"--{dialog}", *map(str, window.client), "%02x%02x%02x" % window.background]
        self.process = session.run(argv, log_name="bare_dialogs")
        self.window = x11.find_window("^Bare dialogs$", pid=self.process.pid)

    def dialog_title(self, dialog):
        return "^Bare dialog$"

    def prepare_win(self):
        return self.x11.geometry(self.window).centre()


def quartiles(values):
    """(lower quartile, median, upper quartile)."""
    if len(values) < 2:
        return values[0], values[0], values[0]
    low, middle, high = statistics.quantiles(values, n=4, method="inclusive")
    return low, middle, high


def report(programs, rounds):
    """Prints the medians, their spread and the ratios to the bare dialogs."""
    bare = programs[-1]
    print(f"\n== Opening the dialogs, medians of {rounds} interleaved rounds (ms; lower-upper quartile)")
    for dialog in DIALOGS:
        print(f"{NAMES[dialog]}:")
        for what, index in (("mapped", 0), ("painted", 1)):
            base = statistics.median(f[index] for f in bare.rounds[dialog]) if bare.rounds[dialog] else None
            for program in programs:
                values = [f[index] for f in program.rounds[dialog]]
                if not values:
                    print(f"  {what:8} {program.label:7} no figures")
                    continue
                low, middle, high = quartiles(values)
                line = f"  {what:8} {program.label:7} {middle:7.1f} ({low:6.1f}-{high:6.1f}, n={len(values):2})"
                if program is not bare and base:
                    ratio = middle / base
                    verdict = "PASS" if ratio <= GOALS[what] else "MISS"
                    line += f"   {ratio:5.2f} x bare   goal <= {GOALS[what]:.1f} x  {verdict}"
                print(line)
    print("\n== First openings (each program's first of each dialog, left out above): mapped / painted ms")
    for program in programs:
        cells = [f"{dialog} " + ("-" if program.first.get(dialog) is None else
                                 "%.1f / %.1f" % program.first[dialog]) for dialog in DIALOGS]
        print(f"  {program.label:7} " + ",  ".join(cells))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n", maxsplit=1)[0])
    parser.add_argument("build", nargs="?", type=Path, default=Path(__file__).resolve().parent.parent / "build")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--before", type=Path, help="another build of the game to measure beside it")
    parser.add_argument("--no-sound", action="store_true", help="no sound server")
    args = parser.parse_args(argv[1:])
    bin_dir = args.build.resolve() / "bin"
    for program in ("slidora", "bare_dialogs", "dialog_probe"):
        if not (bin_dir / program).exists():
            fail(f"{program} is not built in {bin_dir}")
    geometry = load(bin_dir)
    with Session("dialog-bench") as session:
        session.start_xvfb()
        session.start_openbox()
        if not args.no_sound:
            session.start_sound_server()
        x11 = X11(session)
        probe = Probe(session, bin_dir / "dialog_probe")
        programs = [GameProgram("game", session, x11, probe, geometry, bin_dir / "slidora")]
        if args.before:
            programs.append(GameProgram("before", session, x11, probe, geometry,
                                        args.before.resolve() / "bin" / "slidora"))
        programs.append(BareProgram(session, x11, probe, geometry, bin_dir / "bare_dialogs"))
        print(f"Measuring {args.rounds} rounds of {', '.join(p.label for p in programs)}...", flush=True)
        for program in programs:
            program.turn()
            for dialog in DIALOGS:
                program.first[dialog] = program.open_and_close(dialog)
        for round_number in range(args.rounds):
            shift = round_number % len(programs)
            for program in programs[shift:] + programs[:shift]:
                program.turn()
                for dialog in DIALOGS:
                    figures = program.open_and_close(dialog)
                    if figures is not None:
                        program.rounds[dialog].append(figures)
    report(programs, args.rounds)


run_test(main)
