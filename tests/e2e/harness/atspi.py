"""The game as a screen reader sees it, over AT-SPI: the tree of accessible objects, and their actions.

pyatspi finds the accessibility bus through the session bus of the process
that imports it, so the reads run in a child /usr/bin/python3 with the
session's environment ("python3 -m harness.atspi dump APP" prints the tree as
JSON lines; "press APP ROLE NAME" does an object's first action). Accessibility
here is the parent's side of it.
"""

import json
import subprocess
import sys
from pathlib import Path
from typing import NamedTuple

from .x11 import Box

SYSTEM_PYTHON = "/usr/bin/python3"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
NO_APPLICATION = 3  # the child's status when no application of that name is on the bus
HERE = Path(__file__).resolve().parent


class AtspiError(RuntimeError):
    """The accessibility bus could not be read (yet), or an action failed."""


class Node(NamedTuple):
    """One accessible object: role name, name, states ("enabled", "showing",
    "focused", "active") and its box on the screen (None if it has none)."""

    role: str
    name: str
    states: frozenset
    box: object

    def shows(self):
        """True if the object is showing."""
        return "showing" in self.states

    def enabled(self):
        """True if the object is enabled."""
        return "enabled" in self.states


class Accessibility:
    """Reads a session's applications from outside over AT-SPI.

    Needs the session's own bus (Session.start_dbus) and the accessibility
    bus that start_bus launches on it; the program under test needs
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 (environment() gives it).
    """

    def __init__(self, session):
        self.session = session

    @staticmethod
    def available():
        """None if AT-SPI can be used here, else why not (for a skip)."""
        if not Path(SYSTEM_PYTHON).exists():
            return f"{SYSTEM_PYTHON} is missing"
        if not Path(BUS_LAUNCHER).exists():
            return f"{BUS_LAUNCHER} is missing (at-spi2-core)"
        probe = subprocess.run([SYSTEM_PYTHON, "-c", "import pyatspi"], capture_output=True, check=False)
        if probe.returncode != 0:
            return f"pyatspi is missing for {SYSTEM_PYTHON} (python3-pyatspi)"
        return None

    def start_bus(self):
        """Launches the accessibility bus on the session's bus. Its socket goes
        under XDG_RUNTIME_DIR (else under the shared home folder), so that is
        made private to the session first."""
        if self.session.bus is None:
            raise RuntimeError("the accessibility bus needs the session's own bus (start_dbus)")
        self.session.env["XDG_RUNTIME_DIR"] = str(self.session.private_dir("runtime"))
        return self.session.run([BUS_LAUNCHER, "--launch-immediately"], log_name="a11y-bus")

    @staticmethod
    def environment():
        """What a program needs in its environment to show itself on the bus."""
        return {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    def _child(self, *args):
        result = self.session.call([SYSTEM_PYTHON, "-m", "harness.atspi", *args],
                                   env={"PYTHONPATH": str(HERE.parent), "PYTHONDONTWRITEBYTECODE": "1"}, timeout=60)
        if result.returncode == NO_APPLICATION:
            raise AtspiError(result.stderr.strip() or "no such application on the accessibility bus")
        if result.returncode != 0:
            raise AtspiError(f"AT-SPI {args[0]}: status {result.returncode}: {result.stderr.strip()}")
        return result.stdout

    def tree(self, app):
        """Every object of application app (by its name), depth first."""
        nodes = []
        for line in self._child("dump", app).splitlines():
            entry = json.loads(line)
            box = Box(*entry["box"]) if entry["box"] else None
            nodes.append(Node(entry["role"], entry["name"], frozenset(entry["states"]), box))
        return nodes

    def press(self, app, role, name):
        """Does the first action of the first showing object with role and name."""
        self._child("press", app, role, name)


# --- The child's side: runs inside /usr/bin/python3 with pyatspi ------------------


def _child_main(argv):
    import pyatspi  # pylint: disable=import-outside-toplevel,import-error

    states = (("enabled", pyatspi.STATE_ENABLED), ("showing", pyatspi.STATE_SHOWING),
              ("focused", pyatspi.STATE_FOCUSED), ("active", pyatspi.STATE_ACTIVE))

    def walk(accessible):
        yield accessible
        for child in accessible:
            if child is not None:
                yield from walk(child)

    def box_of(accessible):
        try:
            box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        except NotImplementedError:
            return None
        return [box.x, box.y, box.width, box.height]

    if len(argv) < 3 or argv[1] not in ("dump", "press") or (argv[1] == "press") != (len(argv) == 5):
        print("usage: atspi dump APP | press APP ROLE NAME", file=sys.stderr)
        return 2
    app = next((a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == argv[2]), None)
    if app is None:
        print(f"no application {argv[2]!r} on the accessibility bus", file=sys.stderr)
        return NO_APPLICATION
    if argv[1] == "dump":
        for accessible in walk(app):
            state = accessible.getState()
            print(json.dumps({"role": accessible.getRoleName(), "name": accessible.name or "",
                              "states": [word for word, flag in states if state.contains(flag)],
                              "box": box_of(accessible)}))
        return 0
    role, name = argv[3], argv[4]
    for accessible in walk(app):
        if (accessible.getRoleName() == role and accessible.name == name
                and accessible.getState().contains(pyatspi.STATE_SHOWING)):
            action = accessible.queryAction()
            if action.nActions == 0:
                break
            action.doAction(0)
            return 0
    print(f"no showing {role} named {name!r} with an action", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(_child_main(sys.argv))
