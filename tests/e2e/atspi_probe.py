#!/usr/bin/python3
"""Looks at a running program from outside, the way a screen reader does,
over AT-SPI.

  atspi_probe.py dump APP              one line per object in APP's tree:
                                       role, name, states, x,y,w,h (tab-separated)
  atspi_probe.py press APP ROLE NAME   does the first action of the first
                                       showing object with that role and name

Exit status 3 when no application of that name is on the accessibility bus.
"""

import sys

import pyatspi

STATES = (
    ("enabled", pyatspi.STATE_ENABLED),
    ("showing", pyatspi.STATE_SHOWING),
    ("focused", pyatspi.STATE_FOCUSED),
)


def find_application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == name:
            return app
    return None


def walk(accessible):
    yield accessible
    for child in accessible:
        if child is not None:
            yield from walk(child)


def states_of(accessible):
    state = accessible.getState()
    return ",".join(word for word, flag in STATES if state.contains(flag))


def extents_of(accessible):
    try:
        box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        return ""
    return f"{box.x},{box.y},{box.width},{box.height}"


def dump(app):
    for accessible in walk(app):
        print("\t".join((accessible.getRoleName(), accessible.name or "",
                         states_of(accessible), extents_of(accessible))))
    return 0


def press(app, role, name):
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


def main(argv):
    if len(argv) < 3 or argv[1] not in ("dump", "press") or (argv[1] == "press") != (len(argv) == 5):
        print(__doc__, file=sys.stderr)
        return 2
    app = find_application(argv[2])
    if app is None:
        print(f"no application {argv[2]!r} on the accessibility bus", file=sys.stderr)
        return 3
    return dump(app) if argv[1] == "dump" else press(app, argv[3], argv[4])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
