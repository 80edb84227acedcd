#!/usr/bin/python3
"""The window rules checked on the desktop you are sitting at (KWin, sway, any
X11 window manager or XWayland), for desktops the test command cannot start
as root: the same checks as the openbox and mutter tests, from the same
module: centring by the frame over several starts, the main window's size
kept on a full-screen or maximise request and centred again after it, each
modal dialog deaf to a close request, back from a minimise, its size kept on
a full-screen or maximise request, and F1 bringing help forward.

  tests/desktop/check_window_rules.py BUILD/bin [DESKTOP-NAME]

Runs the game on the session's X server ($DISPLAY; under Wayland that is
XWayland) and moves the mouse and presses keys there: leave the desktop alone
while it runs (about a minute). Needs xdotool, wmctrl and x11-utils.
"""

import os
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))

# pylint: disable=wrong-import-position
from harness import Session, run_test  # noqa: E402
from harness.game import programs_dir  # noqa: E402
from harness.geometry import load  # noqa: E402
from harness.window_rules import WindowRules  # noqa: E402
from harness.x11 import X11  # noqa: E402

USAGE_STATUS = 2


def main(argv):
    if not os.environ.get("DISPLAY"):
        print("no DISPLAY: run this inside a desktop session", file=sys.stderr)
        sys.exit(USAGE_STATUS)
    bin_dir = programs_dir(argv, "slidora")
    geometry = load(bin_dir)
    desktop = argv[2] if len(argv) > 2 else "this desktop"
    with Session("desktop-rules") as session:
        # The game takes the X server, also where a Wayland session would
        # offer it a native window: the rules checked here are the X11 ones.
        session.env["QT_QPA_PLATFORM"] = "xcb"
        WindowRules(session, X11(session), geometry, bin_dir, desktop).check_desktop(10)
    print(f"{desktop}: window rules ok")


run_test(main)
