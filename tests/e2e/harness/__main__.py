"""The harness's command line, for scripts that play the game from outside (the benchmarks, a person).

  python3 -m harness desktop [--sound] [--size WxH] -- CMD...
      starts a private X server with openbox (and with --sound a private
      PulseAudio server with a null sink), runs CMD in that environment
      (SLIDORA_DESKTOP_TMP names a folder for its files), stops everything
      and ends with CMD's status.
  python3 -m harness board [--geometry FILE] [--build DIR]
      finds Beginner 1's board on the current display and prints, in screen
      pixels: the field's box (x y width height), the middle of the target's
      picture at its start (x y) and the cell pitch.

Run it with tests/e2e on PYTHONPATH.
"""

import argparse
import subprocess
import sys
from pathlib import Path

from .game import Game
from .geometry import load
from .session import Session, run_test
from .x11 import X11


def desktop(args):
    with Session("desktop") as session:
        width, _, height = args.size.partition("x")
        session.start_xvfb(int(width), int(height))
        session.start_openbox()
        if args.sound:
            session.start_sound_server()
        folder = session.private_dir("work")
        command = args.command[1:] if args.command[:1] == ["--"] else args.command
        if not command:
            sys.exit("desktop: no command given")
        status = subprocess.call(command, env=session.environment({"SLIDORA_DESKTOP_TMP": folder}))
    sys.exit(status)


def board(args):
    geometry = load(args.build / "bin" if args.build else None, args.geometry)
    with Session("board") as session:
        game = Game(session, X11(session), geometry)
        ox, oy = game.board()
        field = geometry.field(1).moved(ox, oy)
        target = geometry.puzzle(1).pieces[0].box.moved(ox, oy)
        print(field.x, field.y, field.width, field.height, *target.centre(), geometry.cell_pitch)


def main(argv):
    parser = argparse.ArgumentParser(prog="python3 -m harness", description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="what", required=True)
    on_desktop = commands.add_parser("desktop", help="run a command on a private display with openbox")
    on_desktop.add_argument("--sound", action="store_true", help="and a private PulseAudio server")
    on_desktop.add_argument("--size", default="1024x768", help="the screen's size (default 1024x768)")
    on_desktop.add_argument("command", nargs=argparse.REMAINDER)
    on_board = commands.add_parser("board", help="where the board stands on the current display")
    on_board.add_argument("--geometry", type=Path, help="the geometry file (default: SLIDORA_E2E_GEOMETRY)")
    on_board.add_argument("--build", type=Path, help="the build folder whose geometry file to read")
    args = parser.parse_args(argv[1:])
    {"desktop": desktop, "board": board}[args.what](args)


if __name__ == "__main__":
    run_test(main)
