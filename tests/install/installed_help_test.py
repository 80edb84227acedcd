#!/usr/bin/python3
"""The installed game, moved to another folder after the install, still finds
its help by the paths relative to its own: F1 starts the viewer from the
private folder and shows the installed help file's topic.

  installed_help_test.py CMAKE BUILD GAMEDIR PRIVATEDIR
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))

# pylint: disable=wrong-import-position
from harness import Session, check, fail, run_test  # noqa: E402
from harness.game import Game  # noqa: E402
from harness.geometry import load  # noqa: E402
from harness.x11 import X11  # noqa: E402


def main(argv):
    if len(argv) != 5:
        fail(f"usage: {argv[0]} CMAKE BUILD GAMEDIR PRIVATEDIR")
    cmake, build, gamedir, privatedir = argv[1], Path(argv[2]), argv[3], argv[4]
    geometry = load(build / "bin")
    with Session("installed-help") as session:
        installed = session.tmp / "installed"
        result = session.call([cmake, "--install", build, "--prefix", installed], timeout=300)
        check(result.returncode == 0, f"cmake --install: {result.stdout}{result.stderr}")
        # Nothing in it names the prefix: the whole tree may move.
        prefix = session.tmp / "moved"
        installed.rename(prefix)

        session.start_xvfb()
        session.start_openbox()
        x11 = X11(session)
        game = Game(session, x11, geometry).start([prefix / gamedir / "slidora"])
        game.press("F1")
        x11.find_window("^How to Play - Slidora Help$")
        viewer = game.help_viewer()
        program = Path(f"/proc/{viewer.pid}/exe").resolve()
        check(program == (prefix / privatedir / "slidora-help").resolve(),
              f"the viewer did not come from the private folder: {program}")
    print("installed help: ok")


run_test(main)
