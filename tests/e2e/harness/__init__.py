"""The end-to-end tests' harness: a private display, window manager, bus and sound
server per test (session), one wait primitive (wait), the X server (x11), the
accessibility bus (atspi), the board's generated geometry (geometry) and the
game as a player meets it (game)."""

from .session import Failure, Process, Session, Skip, check, fail, require, run_test, skip
from .wait import Unmet, WaitTimeout, wait_for

__all__ = ["Failure", "Process", "Session", "Skip", "Unmet", "WaitTimeout", "check", "fail", "require", "run_test",
           "skip", "wait_for"]
