#!/usr/bin/python3
"""The game as a screen reader sees it: under a real X server, on a private
session bus with the accessibility bus started, the labels, the Previous Level
item's enabled state and the names of the piece pictures are read from outside
the process; a move is followed, and the About box is opened and closed through
its button."""

import re

from harness import Session, Unmet, check, run_test, skip, wait_for
from harness.atspi import Accessibility, AtspiError
from harness.game import RIGHT, Game, programs_dir
from harness.geometry import load
from harness.x11 import X11

APP = "Slidora"
PIECE_NAME = re.compile(r"^(Target piece|Piece [0-9]+), ")


def piece_name(piece):
    """A piece's accessible name, as a screen reader user hears where it stands."""
    who = "Target piece" if piece.index == 0 else f"Piece {piece.index}"
    if piece.vertical:
        return f"{who}, vertical, column {piece.column + 1}, rows {piece.row + 1} to {piece.row + piece.length}"
    return f"{who}, horizontal, row {piece.row + 1}, columns {piece.column + 1} to {piece.column + piece.length}"


def holds(nodes, role, name, wanted="any"):
    """True if an object with role and name is showing (menu items count in
    closed menus too) and enabled, disabled or either ("any")."""
    for node in nodes:
        if node.role != role or node.name != name or (role != "menu item" and not node.shows()):
            continue
        if wanted == "any" or (wanted == "enabled") == node.enabled():
            return True
    return False


def expect(a11y, what, *objects):
    """Reads the tree until every (role, name, state) given holds at once; returns the tree."""

    def all_hold():
        nodes = a11y.tree(APP)
        missing = [obj for obj in objects if not holds(nodes, *obj)]
        return nodes if not missing else Unmet(f"no {missing[0]} among {len(nodes)} objects")

    return wait_for(what, all_hold, timeout=15.0, interval=0.25, ignore=(AtspiError,))


def main(argv):
    bin_dir = programs_dir(argv, "slidora")
    unavailable = Accessibility.available()
    if unavailable:
        skip(unavailable)
    geometry = load(bin_dir)
    first = geometry.puzzle(1)
    with Session("accessibility") as session:
        session.start_dbus()
        session.start_xvfb()
        session.start_openbox()
        a11y = Accessibility(session)
        a11y.start_bus()
        x11 = X11(session)
        game = Game(session, x11, geometry).start([bin_dir / "slidora"], env=a11y.environment())

        # --- Before any puzzle: every level item is enabled ---------------------
        expect(a11y, "the game's tree at start-up", ("label", "Game:"), ("menu item", "Previous Level", "enabled"),
               ("menu item", "Next Level", "enabled"))

        # --- Restart Level loads Beginner 1: every piece named where it stands ---
        game.press("ctrl+r")
        pieces = [piece for piece in first.pieces if piece.takes_part]
        nodes = expect(a11y, "Beginner 1 after Ctrl+R", ("label", "Beginner - 1"), ("label", f"000/{first.par:03d}"),
                       ("menu item", "Previous Level", "disabled"), ("menu item", "Next Level", "enabled"),
                       *(("filler", piece_name(piece)) for piece in pieces))
        named = [n for n in nodes if n.role == "filler" and PIECE_NAME.match(n.name) and n.shows()]
        check(len(named) == len(pieces), f"{len(named)} named pieces show, Beginner 1 has {len(pieces)}")

        # --- A right press where the target's picture says it is moves it -------
        target = first.pieces[0]
        box = next(n.box for n in nodes if n.role == "filler" and n.name == piece_name(target) and n.shows())
        x11.click(*box.centre(), RIGHT)
        moved = target._replace(column=target.column + 1)
        nodes = expect(a11y, "the target's new name after a move", ("filler", piece_name(moved)),
                       ("label", f"001/{first.par:03d}"))
        check(not holds(nodes, "filler", piece_name(target)), "the old name stayed on a piece")

        # --- Next Level: Beginner 2, and Previous Level comes back ----------------
        game.press("ctrl+n")
        expect(a11y, "Beginner 2 after Ctrl+N", ("label", "Beginner - 2"), ("menu item", "Previous Level", "enabled"))

        # --- The About box, read and closed through its button ---------------------
        game.menu("alt+h", "a")
        about = geometry.windows["about"].caption
        expect(a11y, "the About box", ("dialog", about), ("label", APP), ("push button", "OK", "enabled"))
        a11y.press(APP, "push button", "OK")
        wait_for("the About box to go after its OK was pressed",
                 lambda: not holds(a11y.tree(APP), "dialog", about) or Unmet("the About box is still there"),
                 timeout=15.0, interval=0.25, ignore=(AtspiError,))
        expect(a11y, "the game after the About box", ("label", "Beginner - 2"),
               ("menu item", "Previous Level", "enabled"))
    print("accessibility end to end: ok")


run_test(main)
