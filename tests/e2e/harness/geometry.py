"""The board's and the windows' numbers in pixels, as the build generated them (e2e_geometry.json)."""

import json
import os
from pathlib import Path
from typing import NamedTuple

from .session import fail
from .x11 import Box

GEOMETRY_VARIABLE = "SLIDORA_E2E_GEOMETRY"


class Piece(NamedTuple):
    """One piece at a puzzle's start; box is its picture in board picture pixels."""

    index: int
    takes_part: bool
    vertical: bool
    column: int
    row: int
    length: int
    box: Box


class Puzzle(NamedTuple):
    """One of the forty puzzles as the catalogue starts it."""

    number: int
    level: int
    game: int
    par: int
    pieces: tuple
    solved: bool
    solution: tuple  # ((piece, "L" or "R"), ...): a shortest way to the exit column


class Window(NamedTuple):
    """A window as its design table gives it: caption, client size, background, control boxes."""

    caption: str
    client: tuple
    background: tuple
    controls: dict

    @property
    def title_pattern(self):
        """The caption as an exact window-name pattern for a search."""
        return "^" + "".join("\\" + c if c in ".^$*+?()[]{}|\\" else c for c in self.caption) + "$"


class Geometry:
    """The generated file, read once. All boxes are at scale 1 (natural pixels)
    unless a method takes a scale."""

    def __init__(self, data, path):
        self.path = path
        board = data["board"]
        self.board_picture = Box(*board["picture"])  # in the main window's client area
        self.board_element = Box(*board["element"])
        self.board_border = board["border"]
        self.edge_colour = tuple(board["edge_colour"])  # the picture's outer edge
        self.edge_width = board["edge_width"]
        self.field_colour = tuple(board["field_colour"])
        self._fields = {int(scale): Box(*box) for scale, box in board["field_at_scale"].items()}
        self.cell_pitch = board["cell_pitch"]
        self.grid_origin = tuple(board["grid_origin"])  # board picture pixels
        self.piece_thickness = board["piece_thickness"]
        self.exit_slide = board["exit_slide"]
        self.exit_column = board["exit_column"]
        self.board_size = board["size"]
        self.long_corner_reach = data["pieces"]["long_corner_reach"]
        self.windows = {name: Window(w["caption"], tuple(w["client"]), tuple(w["background"]),
                                     {control: Box(*box) for control, box in w["controls"].items()})
                        for name, w in data["windows"].items()}
        self.puzzles = [Puzzle(p["number"], p["level"], p["game"], p["par"],
                               tuple(Piece(q["index"], q["takes_part"], q["vertical"], q["column"], q["row"],
                                           q["length"], Box(*q["box"]) if "box" in q else None)
                                     for q in p["pieces"]),
                               p["solved"], tuple((move[0], move[1]) for move in p["solution"]))
                        for p in data["puzzles"]]

    def field(self, scale=1):
        """The box of the field's colour in the board picture drawn at scale."""
        if scale not in self._fields:
            fail(f"the geometry file has no field box at scale {scale}")
        return self._fields[scale]

    def puzzle(self, number):
        """Puzzle number 1..40."""
        return self.puzzles[number - 1]

    def cell(self, column, row):
        """The top-left board picture pixel of a grid cell."""
        return self.grid_origin[0] + self.cell_pitch * column, self.grid_origin[1] + self.cell_pitch * row


def geometry_path(bin_dir=None):
    """The file ctest names in SLIDORA_E2E_GEOMETRY; by hand, the one the build
    tree beside bin_dir holds."""
    named = os.environ.get(GEOMETRY_VARIABLE)
    if named:
        return Path(named)
    if bin_dir is not None:
        return Path(bin_dir).resolve().parent / "tests" / "e2e" / "e2e_geometry.json"
    return None


def load(bin_dir=None, path=None):
    """Reads the geometry file; fails the test with a hint when it is not built."""
    path = Path(path) if path else geometry_path(bin_dir)
    if path is None or not path.is_file():
        fail(f"no geometry file at {path} (set {GEOMETRY_VARIABLE} or build the target e2e_geometry_file)")
    return Geometry(json.loads(path.read_text(encoding="utf-8")), path)
